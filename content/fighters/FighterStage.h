#pragma once
// What a gameplay scene needs around the local fighter until the arena builders and the
// match interface provide it: the follow camera with a sun, a placeholder floor, and the
// on-screen controls (run, turn left, turn right, attack 1 with the skill fill, attack 2,
// defense with its fill) bound to the match controller. Each part is added only when the
// scene lacks it, so the real builders take over as they land.
namespace arena {

class GameManager;
class Node;

class FighterStage {
 public:
  // The follow camera ("CameraFollow", tagged "MainCamera") and a light, if none exists.
  static void AddCameraAndLight(GameManager& gm);
  // A 120 x 120 floor with a few pillars, so that running and turning show.
  static Node* AddPlaceholderFloor();
  // The thumb controls on a screen canvas, bound to gm's control fields (unless bound).
  static Node* AddControls(GameManager& gm);
  // Everything above plus the selected character at the arena centre (SpawnFighterForTesting).
  static void BuildOfflineStage(GameManager& gm);
};

}  // namespace arena
