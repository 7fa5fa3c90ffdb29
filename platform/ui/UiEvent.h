#pragma once
// A list of listeners that an interface element calls (a button's click, a slider's new
// value). Listeners run in the order they were added. Adding or removing listeners from
// inside a listener is safe: the call in progress runs the listeners that were present
// when it began, minus any removed since.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace arena {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint32_t;  // never 0; unique within this event

  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++lastId_;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
    return id;
  }
  // Returns false when no listener has this id.
  bool RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->alive = false;
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }
  // Drops every listener and keeps only this one (rebinding a button).
  ListenerId ReplaceListeners(Listener listener) {
    RemoveAllListeners();
    return AddListener(std::move(listener));
  }
  size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->alive && e->listener) e->listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace arena
