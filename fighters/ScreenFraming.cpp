#include "fighters/ScreenFraming.h"

#include <algorithm>

#include "fighters/CameraFollow.h"
#include "fighters/Player.h"
#include "platform/core/Node.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {
constexpr float kDefaultHeight = 2.4f, kDefaultRadius = 0.45f;

// Projects the points and takes their box; false when one lies behind the camera.
template <size_t N>
bool BoxOf(const Camera& camera, const glm::vec3 (&points)[N], UiRect& box) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& p : points) {
    const glm::vec3 s = camera.WorldToScreenPoint(p);
    if (s.z <= camera.nearClipPlane) return false;
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
  }
  box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}
}  // namespace

Camera* ScreenFraming::FollowCamera() {
  CameraFollow* follow = CameraFollow::Instance;
  if (!follow) return nullptr;
  Node* node = follow->camera ? follow->camera.Get() : follow->GetNode();
  return node ? node->GetComponent<Camera>() : nullptr;
}

bool ScreenFraming::FighterBox(const Camera& camera, const Player& fighter, UiRect& box) {
  const Node* node = fighter.GetNode();
  float radius = kDefaultRadius, height = kDefaultHeight;
  glm::vec3 centre(0.0f, kDefaultHeight * 0.5f, 0.0f);
  for (const CapsuleCollider* capsule : node->GetComponents<CapsuleCollider>()) {
    if (capsule->isTrigger) continue;
    radius = capsule->radius;
    height = std::max(capsule->height, 2.0f * radius);
    centre = capsule->center;
    break;
  }
  const glm::vec3 c = node->Position() + node->Rotation() * centre;
  const glm::vec3 e(radius, height * 0.5f, radius);
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = c + glm::vec3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
  return BoxOf(camera, corners, box);
}

bool ScreenFraming::BoardBox(const Camera& camera, const Canvas& board, UiRect& box) {
  const glm::mat4 toWorld = board.CanvasToWorld(camera.ViewMatrix());
  const glm::vec2 size = board.Size();
  glm::vec3 corners[4];
  for (int i = 0; i < 4; ++i)
    corners[i] = glm::vec3(toWorld * glm::vec4(i & 1 ? size.x : 0.0f, i & 2 ? size.y : 0.0f, 0.0f, 1.0f));
  return BoxOf(camera, corners, box);
}

UiRect ScreenFraming::ControlBox(const Node& control) {
  const auto* rect = control.GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : UiRect{};
}

bool ScreenFraming::Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

UiRect ScreenFraming::Grown(const UiRect& a, float margin) {
  return {a.x - margin, a.y - margin, a.width + 2 * margin, a.height + 2 * margin};
}

}  // namespace arena
