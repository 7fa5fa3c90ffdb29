#pragma once
// Authored parts of the ads and promotion subsystem: the ads manager with its ad unit, the
// marks on the buttons that offer a video, the try buttons and the promotion panel.
namespace arena {

class Node;

class AdsContent {
 public:
  // The rewarded ad unit of the game's ads account.
  static constexpr const char* kRewardedAdUnitId = "arena-rewarded-video-1";

  // The application's ads manager (it survives scene loads; a second copy removes itself).
  static void BuildAdManager();
};

}  // namespace arena
