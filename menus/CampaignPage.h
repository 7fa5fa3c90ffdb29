#pragma once
// The campaign page of the main menu: six chapters of ten stages, with the completion of
// each chapter, a stage stepper, and two fighter cards side by side: the player's selected
// character and the stored opponent of the shown stage. Progress comes from the stage
// clear flags; a chapter opens once the one before it is cleared. Showing the page
// refreshes it.
//
// Page layout (children of parent): 2 cleared stamp of the shown stage, 4 stage label,
// 5 next-stage button, 6 previous-stage button, 8 and 9 the player's portrait and info
// blocks, 10 and 11 the opponent's (see FighterCard.h), 12 the fight button (a duel
// against the shown opponent, open once the stage before it is cleared). Chapter entry (child of
// listChapter): a button; child 0 selected highlight; child 2 chapter picture, whose
// child 1 is the progress bar and child 2 the percentage label; child 3 cleared mark.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class CampaignPage : public Component {
 public:
  static constexpr float kBarWidth = 385.0f;
  static constexpr float kBarHeight = 21.5f;

  Ref<Node> parent;
  Ref<Node> listChapter;
  int currentChapter = 0;
  int currentStage = 0;

  void Refresh();
  void ButtonSelectChapter(int id);
  void ButtonNextStage();
  void ButtonPreviosStage();
  void ButtonFight();

  // Stages 0-9 of a chapter whose clear flag is "OK".
  static int ClearedCount(int idChapter);
  // The smallest stage not cleared; 0 when all ten are.
  static int FirstUnclearedStage(int idChapter);

 protected:
  void OnActivate() override { Refresh(); }

 private:
  void ShowStage();
  void ShowHighlights();
};

}  // namespace arena
