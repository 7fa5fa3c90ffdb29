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

}  // namespace arena
