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
  // Whether the insides meet (rects that only touch along an edge do not overlap).
  bool Overlaps(const UiRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  // The common part (zero size, at the nearest point, when they do not meet).
  UiRect Intersection(const UiRect& o) const {
    const glm::vec2 lo = glm::max(Min(), o.Min()), hi = glm::max(lo, glm::min(Max(), o.Max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  UiRect Union(const UiRect& o) const {
    const glm::vec2 lo = glm::min(Min(), o.Min()), hi = glm::max(Max(), o.Max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace arena
