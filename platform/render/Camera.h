#pragma once
// A camera draws the scene from its node: it looks along the node's +Z with the node's +Y
// up (left-handed view and projection). Live cameras are drawn in ascending `depth`, each
// into its viewport of the window, or into `targetTexture` when one is set.
//
// Screen conventions: pixels of the window (or of the target texture) with the origin at
// the TOP-left, x right, y down. `rect` uses the same orientation in 0-1 units:
// {x, y, width, height} = {0.75, 0, 0.25, 0.25} is the top-right quarter-size corner.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Frustum.h"
#include "platform/render/TextureId.h"

namespace arena {

class Camera : public Component {
 public:
  enum class ClearFlags { Color, DepthOnly, Nothing };
  struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 At(float distance) const { return origin + direction * distance; }
  };

  float fieldOfView = 60.0f;  // vertical, degrees [Limits: 1 <= value <= 179]
  bool orthographic = false;
  float orthographicSize =
      5.0f;  // half the view height in world units; negative turns the picture upside down (180 degrees)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in 0-1 of the target, top-left origin
  ClearFlags clearFlags = ClearFlags::Color;
  glm::vec4 backgroundColor{0.42f, 0.6f, 0.82f, 1.0f};
  float depth = 0.0f;               // lower draws first
  int cullingMask = ~0;             // bit n set: draws nodes of layer n
  TextureId targetTexture = 0;      // 0: the window
  bool allowPostProcessing = true;  // the scene's post-processing volume applies to this camera
  bool allowShadows = true;

  // The viewport in pixels of its target: x, y (top-left origin), width, height; at least 1x1.
  glm::ivec4 PixelRect() const;
  glm::ivec2 TargetSize() const;  // the window (Screen) or the target texture
  float Aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;  // GL clip space, depth -1..1
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
  Frustum ViewFrustum() const { return Frustum(ViewProjection()); }

  // World point -> pixels of the target (origin top-left); z = distance in front of the
  // camera along its forward axis (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The ray from the camera through a pixel of its target (origin top-left); it starts on
  // the near plane.
  Ray ScreenPointToRay(const glm::vec2& pixel) const;
  bool DrawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }

  // The live camera tagged "MainCamera", else the first live camera that draws to the
  // window; nullptr if none.
  static Camera* Main();
  // Live cameras in drawing order (depth, then creation order).
  static std::vector<Camera*> AllInDrawOrder();

  std::string TypeName() const override { return "Camera"; }

 private:
  // WorldToScreenPoint's matrices and viewport, kept while the camera's pose, settings and
  // target size stay as they were (interface boards place themselves with it every frame).
  struct ScreenMapping {
    bool valid = false;
    ObjectId node;  // the node whose pose it was (a copied camera sits on another node)
    uint64_t pose = 0;
    glm::ivec2 target{0};
    glm::vec4 rect{0.0f};
    float fieldOfView = 0, nearClipPlane = 0, farClipPlane = 0, orthographicSize = 0;
    bool orthographic = false;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::ivec4 pixels{0};
  };
  mutable ScreenMapping mapping_;
  const ScreenMapping& Mapping() const;
};

}  // namespace arena
