#pragma once
// One event of the pointer stream that touch and mouse share.
#include <glm/glm.hpp>

namespace arena {

struct PointerEvent {
  enum Phase { Down, Move, Up };
  // The mouse is pointer 0 (its left button); each touching finger gets the smallest free
  // id from 1 up, kept until it lifts.
  int id = 0;
  Phase phase = Down;
  glm::vec2 position{0.0f};  // window pixels (drawable pixels), origin top-left
};

// A turn of the mouse wheel (or a two-finger scroll on a touchpad) over a point.
struct WheelEvent {
  glm::vec2 position{0.0f};  // window pixels under the mouse
  glm::vec2 delta{0.0f};     // notches: +y away from the user (scroll up), +x to the right
};

}  // namespace arena
