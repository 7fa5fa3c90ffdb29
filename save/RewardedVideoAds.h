#pragma once
// The rewarded-video requests the screens make (the menu, the character screens, the result
// screens). A screen writes its reward code under "VideoAdRewarded", then asks for the
// video; the application's ads manager, which implements this and registers itself in its
// world while it lives, pays the reward when the video was watched. With no manager nothing
// happens.
#include "platform/core/World.h"

namespace arena {

class RewardedVideoAds {
 public:
  static RewardedVideoAds* Current() { return World::Current().Find<RewardedVideoAds>(); }

  // Loads a video unless one is ready.
  virtual void RequestRewardAdNormal() = 0;
  // Shows the ready video; nothing when "RequestRewardAds" is not "OK".
  virtual void ShowRewardAdNormal() = 0;

 protected:
  ~RewardedVideoAds() = default;
};

inline void RequestRewardAdNormal() {
  if (RewardedVideoAds* ads = RewardedVideoAds::Current()) ads->RequestRewardAdNormal();
}
inline void ShowRewardAdNormal() {
  if (RewardedVideoAds* ads = RewardedVideoAds::Current()) ads->ShowRewardAdNormal();
}

}  // namespace arena
