#pragma once
// One event of an ad object (loaded, failed to load, ...): handlers subscribe and
// unsubscribe by the id Subscribe returned. Raised on the main thread only, by the ads
// service; a handler may unsubscribe or destroy the ad object while the event runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace arena {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = uint32_t;  // never 0

  HandlerId Subscribe(Handler handler) {
    const HandlerId id = ++lastId_;
    entries_->push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  // False when no handler has this id.
  bool Unsubscribe(HandlerId id) {
    for (auto it = entries_->begin(); it != entries_->end(); ++it)
      if (it->id == id) {
        entries_->erase(it);
        return true;
      }
    return false;
  }
  size_t HandlerCount() const { return entries_->size(); }

  // Runs the handlers present when it began, skipping any unsubscribed meanwhile; safe even
  // when a handler destroys the object that owns this event.
  void Raise(Args... args) const {
    const std::shared_ptr<std::vector<Entry>> entries = entries_;
    const std::vector<Entry> snapshot = *entries;
    for (const Entry& e : snapshot) {
      bool present = false;
      for (const Entry& now : *entries) present = present || now.id == e.id;
      if (present) (*e.handler)(args...);
    }
  }

 private:
  struct Entry {
    HandlerId id;
    std::shared_ptr<Handler> handler;
  };
  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  HandlerId lastId_ = 0;
};

}  // namespace arena
