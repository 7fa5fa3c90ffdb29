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
bool BoxOf(const ScreenFraming::Lens& lens, const glm::vec3 (&points)[N], UiRect& box) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& p : points) {
    const glm::vec3 s = lens.ToScreen(p);
    if (s.z <= lens.nearClipPlane) return false;
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
  }
  box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

// Window pixels moved by a step of the clip position (x, y, w unchanged).
glm::vec2 PixelStep(const glm::vec4& clipStep, float w, const glm::ivec4& pixels) {
  return {clipStep.x / w * 0.5f * static_cast<float>(pixels.z), -clipStep.y / w * 0.5f * static_cast<float>(pixels.w)};
}
}  // namespace

ScreenFraming::Lens ScreenFraming::Lens::Of(const Camera& camera) {
  Lens lens;
  lens.view = camera.ViewMatrix();
  lens.projection = camera.ProjectionMatrix();
  lens.pixels = camera.PixelRect();
  lens.nearClipPlane = camera.nearClipPlane;
  return lens;
}

glm::vec3 ScreenFraming::Lens::ToScreen(const glm::vec3& world) const {
  const glm::vec4 v = view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection * v;
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.z, pixels.y + (0.5f - ndc.y * 0.5f) * pixels.w, v.z};
}

Camera* ScreenFraming::FollowCamera() {
  CameraFollow* follow = CameraFollow::Instance;
  if (!follow) return nullptr;
  Node* node = follow->camera ? follow->camera.Get() : follow->GetNode();
  return node ? node->GetComponent<Camera>() : nullptr;
}

bool ScreenFraming::FighterBox(const Camera& camera, const Player& fighter, UiRect& box) {
  return FighterBox(Lens::Of(camera), fighter, box);
}

bool ScreenFraming::FighterBox(const Lens& lens, const Player& fighter, UiRect& box) {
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
  return BoxOf(lens, corners, box);
}

bool ScreenFraming::BoardBox(const Camera& camera, const Canvas& board, UiRect& box) {
  return BoardBox(Lens::Of(camera), board, box);
}

// A board facing the camera lies in a plane parallel to the screen, centred on its node: its
// corners are the centre plus or minus its half width along the view's x and its half height
// along the view's y, all at the centre's depth. So one projection of the centre and the two
// half-extent steps give the box the four corners would.
bool ScreenFraming::BoardBox(const Lens& lens, const Canvas& board, UiRect& box) {
  const glm::vec2 size = board.Size();
  const glm::mat4& p = lens.projection;
  if (!board.FacesCamera() || p[0][3] != 0.0f || p[1][3] != 0.0f) {
    const glm::mat4 toWorld = board.CanvasToWorld(lens.view);
    glm::vec3 corners[4];
    for (int i = 0; i < 4; ++i)
      corners[i] = glm::vec3(toWorld * glm::vec4(i & 1 ? size.x : 0.0f, i & 2 ? size.y : 0.0f, 0.0f, 1.0f));
    return BoxOf(lens, corners, box);
  }
  const Node* node = board.GetNode();
  const glm::vec3 scale = node->LossyScale();
  const glm::vec2 half = 0.5f * board.WorldUnitsPerUnit() * size * glm::abs(glm::vec2(scale));
  const glm::vec4 v = lens.view * glm::vec4(node->Position(), 1.0f);
  if (v.z <= lens.nearClipPlane) return false;
  const glm::vec4 clip = p * v;
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const glm::vec2 centre(lens.pixels.x + (clip.x / w * 0.5f + 0.5f) * lens.pixels.z,
                         lens.pixels.y + (0.5f - clip.y / w * 0.5f) * lens.pixels.w);
  const glm::vec2 extent =
      glm::abs(PixelStep(p[0] * half.x, w, lens.pixels)) + glm::abs(PixelStep(p[1] * half.y, w, lens.pixels));
  box = {centre.x - extent.x, centre.y - extent.y, 2.0f * extent.x, 2.0f * extent.y};
  return true;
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
