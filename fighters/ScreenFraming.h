#pragma once
// Where things of the arena land on the screen of the follow camera, in window pixels
// (origin top-left, y down): the main fighter's figure, an overhead board. The overhead
// boards fade where they would cover the fighter, and the follow camera keeps the fighter
// clear of the thumb controls, both by these boxes.
#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

namespace arena {

class Camera;
class Canvas;
class Player;

class ScreenFraming {
 public:
  // A camera's matrices and pixel rectangle taken once, for projecting many points while the
  // camera holds still (the same mapping as Camera::WorldToScreenPoint).
  struct Lens {
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::ivec4 pixels{0, 0, 1, 1};
    float nearClipPlane = 0.0f;
    static Lens Of(const Camera& camera);
    // Window pixels (x, y) and the depth in front of the camera (z).
    glm::vec3 ToScreen(const glm::vec3& world) const;
  };

  // The camera of the scene's follow camera; nullptr when there is none.
  static Camera* FollowCamera();
  // The box around the fighter's body (its solid capsule, or 2.4 m by 0.9 m when it has
  // none). False when any of it lies behind the camera.
  static bool FighterBox(const Camera& camera, const Player& fighter, UiRect& box);
  static bool FighterBox(const Lens& lens, const Player& fighter, UiRect& box);
  // The box of a world board as drawn facing the camera. False when behind the camera.
  static bool BoardBox(const Camera& camera, const Canvas& board, UiRect& box);
  static bool BoardBox(const Lens& lens, const Canvas& board, UiRect& box);
  // The box of a screen interface node (its rect in window pixels).
  static UiRect ControlBox(const class Node& control);
  static bool Overlap(const UiRect& a, const UiRect& b);
  // a grown by margin on every side.
  static UiRect Grown(const UiRect& a, float margin);
};

}  // namespace arena
