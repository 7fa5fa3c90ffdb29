#pragma once
// The thumb controls of the fighting interface, built in one place for the match and for
// the control layout editor. Left thumb: the two turn buttons and RUN; right thumb: HIT
// (the normal attack), SKILL (with its recharge fill) and SHIELD (with its fill). Each
// control is a round rect anchored at a bottom corner of the canvas with a caption
// ("Label") drawn over everything else the control shows. Child 1 is the fill (whose
// child 0 is the ready star) on the recharging ones, which keep child 0 as an empty slot
// and their caption last; HIT has its caption at child 0 and an empty child 1. Each carries
// a ControlPlacement, so a layout the player stored moves it when the scene starts.
// The thumb stick of the other left-thumb layout ("MoveStick", its knob at child 0) sits
// in the place of RUN and the turn buttons and moves with RUN.
#include "save/TouchLayout.h"

namespace arena {

class Node;

struct TouchControls {
  Node* rotateLeft = nullptr;
  Node* rotateRight = nullptr;
  Node* run = nullptr;
  Node* attack1 = nullptr;  // SKILL
  Node* attack2 = nullptr;  // HIT
  Node* defense = nullptr;  // SHIELD
  Node* stick = nullptr;    // the thumb stick (no behaviour of its own here)

  // Shows the left-thumb controls of a layout: RUN and the turn buttons, or the stick.
  void ShowLayout(TouchLayout::Layout layout) const;

  // Builds the six controls on canvas (a node with a screen canvas).
  static TouchControls Build(Node* canvas);
};

}  // namespace arena
