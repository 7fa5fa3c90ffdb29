#pragma once
// The league page of the main menu: the ladder of the six stored league opponents, the
// player's round, and the fighter cards of the player and the current round's opponent.
// Opponents beyond the current round stay hidden (black portrait, "???????"). Showing
// the page refreshes it.
//
// Layout: children 8-11 of parent are the two fighter cards (FighterCard.h); child 2 holds
// the round progress bar at its child 0. Ladder entry (child i of listEnemy): child 0
// current-round highlight, child 2 portrait picture (its child 0, child 0 the title),
// child 3 beaten mark. Child 12 of parent is the fight button (a duel against the current
// round's opponent). "CurrentRound" 6 means the whole ladder is beaten.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class LeaguePage : public Component {
 public:
  static constexpr float kBarWidth = 240.0f;
  static constexpr float kBarHeight = 14.0f;

  Ref<Node> parent;
  Ref<Node> listEnemy;
  int currentRound = 0;

  void Refresh();
  void ButtonFight();

 protected:
  void OnActivate() override { Refresh(); }
};

}  // namespace arena
