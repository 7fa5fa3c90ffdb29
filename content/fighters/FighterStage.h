#pragma once
// What a gameplay scene needs around the local fighter: the follow camera with a sun, and the
// on-screen controls (run, turn left, turn right, attack 1 with the skill fill, attack 2,
// defense with its fill) bound to the match controller. Each part is added only when the
// scene lacks it.
namespace arena {

class GameManager;
class Node;

class FighterStage {
 public:
  // The follow camera ("CameraFollow", tagged "MainCamera") and a light, if none exists.
  static void AddCameraAndLight(GameManager& gm);
  // The thumb controls on a screen canvas, bound to gm's control fields (unless bound).
  static Node* AddControls(GameManager& gm);
};

}  // namespace arena
