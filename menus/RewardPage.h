#pragma once
// The reward page of the main menu: one row per campaign chapter i, paired with character
// i, of four milestone prizes (reward id 4 * i + j): half of chapter i cleared (j 0), all
// of it (j 1), and league rounds 2 and 5 cleared with character i (j 2, 3). Each prize
// shows its progress until earned, then a claim button that pays 2000 money (even ids)
// or 20 gems (odd ids) once and marks the prize claimed. Showing the page refreshes it.
//
// A claim pays only an earned prize that is not claimed yet, so a second press (also in
// the same frame) pays nothing; the claimed flag and the new balance are written in the
// same frame and so reach the saved store together.
//
// Prize entry layout: the entry's own image is its background; child 0, child 2 portrait
// picture (its child 0, child 0 the title); child 1 chapter label (j 0 and 1); child 3
// claim area, whose child 1 is the claim button; child 4 progress area, whose child 1,
// child 0 is the progress bar and child 1, child 1 the progress label. Each row's child 0
// holds its four entries.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Label;

class RewardPage : public Component {
 public:
  static constexpr int kPrizesPerRow = 4;
  static constexpr int kMoneyPrize = 2000;
  static constexpr int kGemPrize = 20;
  static constexpr float kBarWidth = 344.0f;
  static constexpr float kBarHeight = 28.0f;

  Ref<Node> listContent;
  glm::vec4 normalBackground{0.14f, 0.18f, 0.30f, 0.95f};  // not earned yet
  glm::vec4 lightBackground{0.30f, 0.40f, 0.62f, 1.0f};    // earned (claimable or claimed)
  Ref<Node> popup;                                         // the result popup, shown after a claim
  Ref<Label> popupText;

  void UpdateRewardPageUI();
  void ButtonClaimReward(int idReward);

  // Progress of a prize: n of denominator, and whether it is earned.
  struct Progress {
    int n = 0;
    int of = 1;
    bool earned = false;
  };
  static Progress PrizeProgress(int idReward);

 protected:
  void OnActivate() override { UpdateRewardPageUI(); }
};

}  // namespace arena
