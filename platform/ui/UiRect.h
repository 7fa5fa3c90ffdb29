#pragma once
// An axis-aligned rectangle of interface units. Interface space has its origin at the
// top-left corner of the canvas, +x to the right and +y DOWN (as window pixels are).
#include <glm/glm.hpp>

namespace arena {

struct UiRect {
  float x = 0;  // left edge
  float y = 0;  // top edge
  float width = 0;
  float height = 0;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of two touching rects hits both.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  // The point at normalized coordinates (0,0 = top-left, 1,1 = bottom-right).
  glm::vec2 PointAt(glm::vec2 normalized) const { return {x + width * normalized.x, y + height * normalized.y}; }
  bool operator==(const UiRect&) const = default;
};

}  // namespace arena
