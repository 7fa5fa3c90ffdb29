/*
 * Collects coloured line segments in one shared list, dropping those added while drawing is off.
 */
#include "platform/core/DebugDraw.h"

namespace arena {
namespace {
bool enabled = false;
std::vector<DebugDraw::Line>& Store() {
  static std::vector<DebugDraw::Line> lines;
  return lines;
}
}  // namespace
bool DebugDraw::Enabled() { return enabled; }
void DebugDraw::SetEnabled(bool on) { enabled = on; }
void DebugDraw::AddLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
  // Switching off stops new lines only; those already stored remain until Clear.
  if (enabled) Store().push_back({from, to, color});
}
const std::vector<DebugDraw::Line>& DebugDraw::Lines() { return Store(); }
void DebugDraw::Clear() { Store().clear(); }
}  // namespace arena
