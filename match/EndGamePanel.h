#pragma once
// An offline result screen (the level result or the survival result). The match controller
// sets statusEndGame and shows the screen; the first time the screen runs it pays the match
// money into "Money" (and "MoneyResult"), unlocks the next level on a Level win, and fills
// its labels. The tripled-money video adds twice the match money once more; its button can
// be pressed only while a video is ready and the money has not been tripled yet.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace arena {

class Label;
class Button;

class EndGamePanel : public Component, public SceneSingleton<EndGamePanel> {
 public:
  enum class StatusEndGame { Win = 0, Draw = 1, Lose = 2, BattleRoyale = 3, Survival = 4 };

  // The screen that last ran its creation step; none once it is gone.

  StatusEndGame statusEndGame = StatusEndGame::Win;  // set by the controller before the screen runs
  Ref<Label> titleEndGameText;                       // authored, not written here
  Ref<Label> statusEndGameText;                      // "WIN!", "DRAW!" or "LOSE!"
  int money = 0;                                     // money of the match
  Ref<Label> moneyText, extraMoneyText;              // payout; the tripled offer (its parent is the button)
  Ref<Label> eloText;
  int position = 0;
  Ref<Label> timeText, zombieText, bossText;  // survival result
  Ref<Label> bestTimeText;                    // the longest Survival run kept so far
  Ref<Node> stars;                            // level result: three star images, lit by the result
  Ref<Node> nextButton, retryButton;          // NEXT LEVEL after a win; RETRY otherwise
  // The row under the result, left to right: the tripled offer, HOME, the way on. The buttons
  // that show sit footerStep apart around the row's centre (0: the row keeps its places).
  Ref<Node> homeButton;
  float footerStep = 0;
  // Stars a level result earns: none for a loss; for a win one to three by the health the
  // fighter kept (more than two thirds: three, more than one third: two).
  static int StarsFor(bool win, float hp, float maxHP);

  // The tripled-money video was watched: disables the offer, shows three times the money
  // and pays the other two thirds. Only the first call pays.
  void WatchAdsX3Money();
  bool Paid() const { return paid_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Pay();
  Button* TripleButton() const;
  void ShowWayOn(bool win);
  void CentreFooter();
  void LightStars(int earned);
  bool paid_ = false;
  bool tripled_ = false;
};

}  // namespace arena
