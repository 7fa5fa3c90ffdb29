#pragma once
// A rewarded video of the ads service, for one ad-unit id. The life of one object:
//   RewardedVideo video("unit-id");
//   video.onAdLoaded.Subscribe(...);            // and the other four events
//   video.LoadAd(AdRequest().AddKeyword("Game"));
//   ... onAdLoaded ...  video.Show();  ... onAdOpening, onUserEarnedReward, onAdClosed ...
// A loaded video can be shown once. Every event is raised on the main thread at the start
// of a frame, never inside LoadAd or Show. Destroying the object (or Destroy()) cancels its
// load or its video and drops its pending events.
//
// Without an ads service in the running engine a load never completes (nothing is shown).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"

namespace arena {

struct AdRequest {
  std::vector<std::string> keywords;
  AdRequest& AddKeyword(std::string keyword) {
    keywords.push_back(std::move(keyword));
    return *this;
  }
};

enum class AdError {
  NoFill,          // the provider had no video for this request
  NetworkError,    // the provider could not be reached
  InvalidRequest,  // an empty ad-unit id, or a load while a video of this object is shown
};
const char* AdErrorName(AdError error);

struct AdReward {
  std::string type;
  double amount = 0;
};

class RewardedVideo {
 public:
  explicit RewardedVideo(std::string adUnitId);
  ~RewardedVideo();
  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  AdEvent<> onAdLoaded;
  AdEvent<AdError, const std::string&> onAdFailedToLoad;  // the error and its message
  AdEvent<> onAdOpening;
  AdEvent<const AdReward&> onUserEarnedReward;
  AdEvent<> onAdClosed;

  const std::string& AdUnitId() const { return adUnitId_; }
  // Starts loading a video; a load in progress starts over.
  void LoadAd(const AdRequest& request);
  // A video is loaded and has not been shown yet.
  bool IsLoaded() const;
  // Shows the loaded video over the game; does nothing when none is loaded.
  void Show();
  // Cancels the load or the video on screen; the object raises nothing more.
  void Destroy();

  // The id the ads service knows this object by (0 once destroyed).
  uint32_t ServiceId() const { return id_; }

 private:
  std::string adUnitId_;
  uint32_t id_ = 0;
};

}  // namespace arena
