#pragma once
// The ads service: a simulated provider of rewarded videos that behaves as a real one does.
//
// Loading: a load completes `loadDelay` seconds (unscaled) after LoadAd. It then fills with
// the chance `fillRate`; otherwise it fails with "no fill", or with a network error while
// `offline` is set. An empty ad-unit id fails at once as an invalid request.
//
// Showing: the next frame puts a full-screen video over the game (VideoOverlay: a moving
// picture, a countdown, a progress bar, a close button that appears `closeAfter` seconds in),
// suspends the scene (Engine::SuspendScene: no per-frame work, no routines, game time
// stands still) and tells the application it went to the background (the audio pauses, the
// preferences are committed durably), as another application's window in front would. The
// video runs `videoLength` seconds; reaching its end earns the reward. The close button
// ends the video: closing before the end earns nothing. Then the game comes back to the
// foreground and the video reports that it closed.
//
// Events: opening, earned, closed, loaded and failed are queued and raised at the start of
// a frame (PollEvents) on the main thread; Post() may be called from any thread. Events of
// an object destroyed meanwhile are dropped.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/RewardedVideo.h"
#include "platform/core/EngineService.h"

namespace arena {

class VideoOverlay;

struct AdsSettings {
  float fillRate = 1.0f;      // chance that a load fills, 0-1
  float loadDelay = 0.5f;     // seconds from LoadAd to loaded or failed
  bool offline = false;       // every load fails with a network error
  float videoLength = 15.0f;  // seconds a video plays
  float closeAfter = 5.0f;    // seconds before the close button appears
  uint64_t seed = 1;          // of the fill draws
};

class AdsService : public EngineService {
 public:
  explicit AdsService(AdsSettings settings = {});
  ~AdsService() override;

  // The service of the running engine, or nullptr.
  static AdsService* Current();

  const char* ServiceName() const override { return "ads"; }
  int Priority() const override { return 60; }  // after input and the interface
  void PollEvents() override;
  void AfterUpdate(float deltaTime) override;
  void Shutdown() override;

  const AdsSettings& Settings() const { return settings_; }
  void SetSettings(const AdsSettings& settings);

  // --- the video on screen ---
  bool Showing() const { return showing_ != 0; }
  float VideoElapsed() const { return elapsed_; }
  bool CloseAvailable() const;
  // The close button: ends the video from the next frame on (ignored before it appears).
  void PressClose();

  // --- used by RewardedVideo ---
  uint32_t Register(RewardedVideo* video);  // the id the video is known by
  void Unregister(uint32_t id);
  void Load(uint32_t id, const AdRequest& request);
  bool IsLoaded(uint32_t id) const;
  void Show(uint32_t id);

  // Hands an event of the video `id` to the main loop (any thread).
  enum class EventKind { Loaded, Failed, Opening, Earned, Closed };
  struct Event {
    uint32_t id = 0;
    EventKind kind = EventKind::Loaded;
    AdError error = AdError::NoFill;
    std::string message;
  };
  void Post(Event event);

 private:
  enum class State { Idle, Loading, Loaded, Showing, Used };
  struct Entry {
    RewardedVideo* video = nullptr;
    State state = State::Idle;
    float remaining = 0;  // Loading: seconds until the load completes
    bool invalid = false;
  };
  void BeginShow();
  void EndShow();
  void Deliver(const Event& e);
  void FinishLoad(uint32_t id, Entry& entry);

  AdsSettings settings_;
  std::mt19937_64 random_;
  std::map<uint32_t, Entry> entries_;
  std::mutex queueMutex_;
  std::vector<Event> queue_;
  uint32_t pendingShow_ = 0;  // video to put on screen at the next frame
  uint32_t showing_ = 0;      // video on screen
  bool closePressed_ = false;
  bool earned_ = false;
  float elapsed_ = 0;
  std::unique_ptr<VideoOverlay> overlay_;
};

}  // namespace arena
