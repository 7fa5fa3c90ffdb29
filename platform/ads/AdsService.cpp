/*
 * Moves each registered video from idle through loading, loaded and showing to used, in entries
 * keyed by id. AfterUpdate counts down the loads and the running video and posts events;
 * PollEvents starts or ends a show, then raises what was posted. At most one video is pending or
 * on screen, and 0 in pendingShow_ or showing_ means none. Entries hold plain pointers, so a video
 * must unregister before it dies. The mutex guards only the event queue.
 */
#include "platform/ads/AdsService.h"

#include <algorithm>

#include "platform/ads/VideoOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace arena {
namespace {
// Counts from 1, leaving 0 to mean no video. The counter is shared by all service instances, so a
// second one does not start over.
uint32_t NextId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

AdsService::AdsService(AdsSettings settings) : overlay_(std::make_unique<VideoOverlay>()) { SetSettings(settings); }

AdsService::~AdsService() { Shutdown(); }

AdsService* AdsService::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindService<AdsService>() : nullptr;
}

void AdsService::SetSettings(const AdsSettings& settings) {
  settings_ = settings;
  settings_.fillRate = std::clamp(settings_.fillRate, 0.0f, 1.0f);
  settings_.loadDelay = std::max(0.0f, settings_.loadDelay);
  // Must come before closeAfter, whose upper bound it is: a length of 3 with closeAfter 5 gives 3,
  // so the close button appears by the end.
  settings_.videoLength = std::max(0.1f, settings_.videoLength);
  settings_.closeAfter = std::clamp(settings_.closeAfter, 0.0f, settings_.videoLength);
  random_.seed(settings_.seed);
}

void AdsService::Shutdown() {
  if (showing_) EndShow();
  pendingShow_ = 0;
}

uint32_t AdsService::Register(RewardedVideo* video) {
  const uint32_t id = NextId();
  entries_[id] = Entry{video};
  return id;
}

void AdsService::Unregister(uint32_t id) {
  // Erased before EndShow, which then finds no entry and posts no Closed event for a dying object.
  entries_.erase(id);
  if (pendingShow_ == id) pendingShow_ = 0;
  if (showing_ == id) EndShow();  // the video goes with its object; it reports nothing
}

void AdsService::Load(uint32_t id, const AdRequest& /*request*/) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  if (e.state == State::Showing || id == pendingShow_) {
    Post({id, EventKind::Failed, AdError::InvalidRequest, "a video of this object is on screen"});
    return;
  }
  if (e.video->AdUnitId().empty()) {
    e.state = State::Idle;
    Post({id, EventKind::Failed, AdError::InvalidRequest, "no ad-unit id"});
    return;
  }
  // Also discards a video already loaded, and makes a used object ready for another round.
  e.state = State::Loading;
  e.remaining = settings_.loadDelay;
}

bool AdsService::IsLoaded(uint32_t id) const {
  auto it = entries_.find(id);
  return it != entries_.end() && it->second.state == State::Loaded && id != pendingShow_;
}

void AdsService::Show(uint32_t id) {
  // A request made while another video is pending or showing is dropped, not queued.
  if (!IsLoaded(id) || showing_ || pendingShow_) return;
  pendingShow_ = id;
}

// An earned video stays closable even if SetSettings raises closeAfter during the show.
bool AdsService::CloseAvailable() const { return showing_ && (earned_ || elapsed_ >= settings_.closeAfter); }

void AdsService::PressClose() {
  // Only a flag, because the click arrives from the overlay's own button; PollEvents does the
  // closing.
  if (CloseAvailable()) closePressed_ = true;
}

void AdsService::Post(Event event) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(event));
}

// --- the frame ---

void AdsService::PollEvents() {
  // Ending comes before the queue is taken, so Closed is raised in this same frame.
  if (closePressed_ && showing_) EndShow();
  if (pendingShow_ && !showing_) BeginShow();
  std::vector<Event> events;
  {
    // The lock is released before delivery, since a handler may call Load, which can post again;
    // that event waits for the next poll.
    std::lock_guard<std::mutex> lock(queueMutex_);
    events.swap(queue_);
  }
  for (const Event& e : events) Deliver(e);
}

void AdsService::AfterUpdate(float /*deltaTime*/) {
  // Unscaled time keeps the video running while the suspended scene's game time stands still.
  const float dt = Time::UnscaledDeltaTime();
  for (auto& [id, entry] : entries_) {
    if (entry.state != State::Loading) continue;
    entry.remaining -= dt;
    // The tolerance absorbs float residue from repeated subtraction, which could otherwise cost an
    // extra frame.
    if (entry.remaining <= 1e-6f) FinishLoad(id, entry);
  }
  if (!showing_) return;
  elapsed_ = std::min(elapsed_ + dt, settings_.videoLength);
  if (!earned_ && elapsed_ >= settings_.videoLength) {
    earned_ = true;
    // NoFill only occupies the field here: Deliver reads the error for Failed events alone.
    Post({showing_, EventKind::Earned, AdError::NoFill, {}});
  }
  overlay_->Update(elapsed_, settings_.videoLength, CloseAvailable(), earned_);
}

void AdsService::FinishLoad(uint32_t id, Entry& entry) {
  if (settings_.offline) {
    entry.state = State::Idle;
    Post({id, EventKind::Failed, AdError::NetworkError, "the ads network cannot be reached"});
    return;
  }
  // A rate of 1 fills without using up a draw; at 0 no draw can be below the rate.
  const bool fills =
      settings_.fillRate >= 1.0f || std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < settings_.fillRate;
  if (!fills) {
    entry.state = State::Idle;
    Post({id, EventKind::Failed, AdError::NoFill, "no video to show for this request"});
    return;
  }
  entry.state = State::Loaded;
  Post({id, EventKind::Loaded, AdError::NoFill, {}});
}

void AdsService::BeginShow() {
  const uint32_t id = pendingShow_;
  pendingShow_ = 0;
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.state != State::Loaded) return;
  it->second.state = State::Showing;
  showing_ = id;
  elapsed_ = 0;
  earned_ = false;
  closePressed_ = false;
  overlay_->Show([] {
    if (AdsService* service = AdsService::Current()) service->PressClose();
  });
  // Resets the countdown and bar, which may still show the end of an earlier video.
  overlay_->Update(0, settings_.videoLength, false, false);
  Deliver({id, EventKind::Opening, AdError::NoFill, {}});
  if (Engine* engine = Engine::Current()) {
    engine->SuspendScene(true);
    engine->NotifyApplicationPause(true);
  }
}

void AdsService::EndShow() {
  const uint32_t id = showing_;
  showing_ = 0;
  closePressed_ = false;
  overlay_->Hide();
  if (auto it = entries_.find(id); it != entries_.end()) {
    it->second.state = State::Used;
    Post({id, EventKind::Closed, AdError::NoFill, {}});
  }
  if (Engine* engine = Engine::Current()) {
    engine->SuspendScene(false);
    engine->NotifyApplicationPause(false);
  }
}

void AdsService::Deliver(const Event& e) {
  auto it = entries_.find(e.id);
  if (it == entries_.end()) return;  // its object is gone
  RewardedVideo* v = it->second.video;
  switch (e.kind) {
    case EventKind::Loaded: v->onAdLoaded.Raise(); break;
    case EventKind::Failed: v->onAdFailedToLoad.Raise(e.error, e.message); break;
    case EventKind::Opening: v->onAdOpening.Raise(); break;
    case EventKind::Earned: v->onUserEarnedReward.Raise(AdReward{"Reward", 1}); break;
    case EventKind::Closed: v->onAdClosed.Raise(); break;
  }
}

}  // namespace arena
