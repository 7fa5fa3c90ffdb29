/*
 * Turns a camera's settings and its node's pose into matrices, a pixel viewport and conversions
 * between world points and screen pixels. TargetSize() feeds PixelRect(), whose shape sets the
 * aspect in ProjectionMatrix(), so a narrow viewport does not stretch the picture.
 * WorldToScreenPoint() reads the cached Mapping(), while ScreenPointToRay() computes its matrices
 * anew on each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Textures.h"

namespace arena {

glm::ivec2 Camera::TargetSize() const {
  if (targetTexture) {
    const glm::ivec2 size = Textures::Size(targetTexture);
    if (size.x > 0 && size.y > 0) return size;
  }
  // Also reached when the texture reports no usable size; at least 1x1 keeps Aspect() finite.
  return {std::max(Screen::Width(), 1), std::max(Screen::Height(), 1)};
}

glm::ivec4 Camera::PixelRect() const {
  const glm::ivec2 size = TargetSize();
  const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
  const int x = int(std::lround(r.x * size.x));
  const int y = int(std::lround(r.y * size.y));
  // The far edges are rounded, not the width, so neighbouring viewports meet: on a 5-pixel target
  // the two halves cover pixels 0-2 and 3-4, where a rounded width of 3 for each would overlap.
  const int x1 = int(std::lround(std::min(r.x + r.z, 1.0f) * size.x));
  const int y1 = int(std::lround(std::min(r.y + r.w, 1.0f) * size.y));
  return {std::min(x, size.x - 1), std::min(y, size.y - 1), std::max(x1 - x, 1), std::max(y1 - y, 1)};
}

float Camera::Aspect() const {
  const glm::ivec4 r = PixelRect();
  return float(r.z) / float(r.w);
}

glm::mat4 Camera::ViewMatrix() const {
  const Node* node = GetNode();
  if (!node) return glm::mat4(1.0f);
  const glm::vec3 eye = node->Position();
  return glm::lookAtLH(eye, eye + node->Forward(), node->Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  // The near plane stays above zero, as a perspective projection needs, and the far plane stays
  // beyond it: near 0.3 with far 0.1 gives far 0.301.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = std::abs(orthographicSize) < 1e-6f ? 1e-6f : orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
  }
  const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect, n, f);
}

const Camera::ScreenMapping& Camera::Mapping() const {
  ScreenMapping& m = mapping_;
  const Node* node = GetNode();
  const uint64_t pose = node ? node->PoseVersion() : 0;
  const glm::ivec2 target = TargetSize();
  const ObjectId id = node ? node->Id() : ObjectId{};
  // Covers every input of the three results below; a new setting that affects them must join both
  // this test and the copies. Without a node, valid stays false and each call recomputes.
  if (!m.valid || !(m.node == id) || m.pose != pose || m.target != target || m.rect != rect || m.fieldOfView != fieldOfView ||
      m.nearClipPlane != nearClipPlane || m.farClipPlane != farClipPlane || m.orthographic != orthographic ||
      m.orthographicSize != orthographicSize) {
    m.valid = node != nullptr;
    m.node = id;
    m.pose = pose;
    m.target = target;
    m.rect = rect;
    m.fieldOfView = fieldOfView;
    m.nearClipPlane = nearClipPlane;
    m.farClipPlane = farClipPlane;
    m.orthographic = orthographic;
    m.orthographicSize = orthographicSize;
    m.view = ViewMatrix();
    m.projection = ProjectionMatrix();
    m.pixels = PixelRect();
  }
  return m;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const ScreenMapping& m = Mapping();
  const glm::vec4 view = m.view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = m.projection * view;
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  const glm::ivec4 r = m.pixels;
  // In an 800x600 viewport at the origin, ndc (0, 1) gives pixel (400, 0). Behind a perspective
  // camera w is negative and mirrors x and y, so check z before using them.
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (0.5f - ndc.y * 0.5f) * r.w, view.z};
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
  const glm::ivec4 r = PixelRect();
  const glm::vec2 ndc((pixel.x - r.x) / r.z * 2.0f - 1.0f, 1.0f - (pixel.y - r.y) / r.w * 2.0f);
  const glm::mat4 inv = glm::inverse(ViewProjection());
  // Unprojecting the pixel at both depth ends, -1 near and 1 far, serves perspective and
  // orthographic cameras alike.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  Ray ray;
  ray.origin = glm::vec3(a);
  const glm::vec3 d = glm::vec3(b - a);
  const float len = glm::length(d);
  ray.direction = len > 0 ? d / len : glm::vec3(0, 0, 1);
  return ray;
}

std::vector<Camera*> Camera::AllInDrawOrder() {
  std::vector<Camera*> cams = FindAll<Camera>();
  cams.erase(std::remove_if(cams.begin(), cams.end(), [](Camera* c) { return !c->IsActiveAndEnabled(); }), cams.end());
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

Camera* Camera::Main() {
  Camera* firstOnWindow = nullptr;
  for (Camera* c : FindAll<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    // The tag wins even for a camera that draws to a texture; the window test applies to the
    // fallback alone.
    if (c->GetNode()->CompareTag("MainCamera")) return c;
    if (!firstOnWindow && !c->targetTexture) firstOnWindow = c;
  }
  return firstOnWindow;
}

}  // namespace arena
