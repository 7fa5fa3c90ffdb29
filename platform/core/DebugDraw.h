#pragma once
// Lines for debug pictures (colliders, triggers, navigation meshes). Layers add lines
// each frame while enabled; the renderer draws and clears them. Off by default.
#include <vector>

#include <glm/glm.hpp>

namespace arena {
class DebugDraw {
 public:
  struct Line {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec4 color;
  };
  static bool Enabled();
  static void SetEnabled(bool enabled);
  static void AddLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
  static const std::vector<Line>& Lines();
  static void Clear();
};
}  // namespace arena
