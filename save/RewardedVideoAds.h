#pragma once
// The rewarded-video requests the screens make (the menu, the character screens, the result
// screens). A screen writes its reward code under "VideoAdRewarded", then asks for the
// video; the application's ads manager, which implements this and registers itself while
// it lives, pays the reward when the video was watched. With no manager nothing happens.
namespace arena {

class RewardedVideoAds {
 public:
  static inline RewardedVideoAds* Current = nullptr;

  // Loads a video unless one is ready.
  virtual void RequestRewardAdNormal() = 0;
  // Shows the ready video; nothing when "RequestRewardAds" is not "OK".
  virtual void ShowRewardAdNormal() = 0;

 protected:
  ~RewardedVideoAds() = default;
};

inline void RequestRewardAdNormal() {
  if (RewardedVideoAds::Current) RewardedVideoAds::Current->RequestRewardAdNormal();
}
inline void ShowRewardAdNormal() {
  if (RewardedVideoAds::Current) RewardedVideoAds::Current->ShowRewardAdNormal();
}

}  // namespace arena
