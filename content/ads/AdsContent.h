#pragma once
// Authored parts of the ads and promotion subsystem: the ads manager with its ad unit, the
// mark on the buttons that offer a video, the try buttons, and the promotion panel with
// the covers and names of the studio's other games.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/ui/UiKit.h"

namespace arena {

class Node;
class Button;

class AdsContent {
 public:
  // The rewarded ad unit of the game's ads account.
  static constexpr const char* kRewardedAdUnitId = "arena-rewarded-video-1";
  static constexpr int kPromotedGames = 20;  // covers in the promotion panel

  // The application's ads manager (it survives scene loads; a second copy removes itself).
  static void BuildAdManager();
  // Makes a button offer a video: usable only while one is ready, with a status light
  // (green: ready, red: not yet) at its right end.
  static void MarkVideoOffer(Button* button);
  // The "TRY" button of character id: child 0 its status face, whose child 0 is the label.
  static Button* BuildTryButton(const std::string& name, Node* parent, ui::Anchor anchor, glm::vec2 offset,
                                glm::vec2 size, int id);
  // The promotion panel (hidden), one promoted game at a time.
  static Node* BuildPromotionPanel(Node* canvas);

  static const std::vector<std::string>& PromotedGameNames();
  // One cover picture per promoted game (drawn once).
  static const std::vector<uint32_t>& PromotedGameCovers();
};

}  // namespace arena
