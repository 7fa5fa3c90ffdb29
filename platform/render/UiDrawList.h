#pragma once
// What the interface toolkit hands the renderer each frame (Renderer::SetUiSubmitter).
//
// Screen batches are drawn on top of everything, after post-processing, in list order,
// with alpha blending and no depth test; `transform` maps canvas pixels (origin top-left)
// to GL clip space (ScreenToClip gives the usual one). World batches are drawn inside the
// main camera's 3D pass, after opaque geometry, with that camera's view-projection times
// `transform` (canvas-local -> world), depth tested, no depth write, both sides visible.
// Textures: 0 is plain white; glyph atlases are RGBA (Textures::CreateFromAlpha).
// Indices are 32-bit, three per triangle, into the batch's own vertices.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/TextureId.h"

namespace arena {

struct UiVertex {
  glm::vec2 pos{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

struct UiBatch {
  glm::mat4 transform{1.0f};
  bool worldSpace = false;
  TextureId texture = 0;
  std::optional<glm::ivec4> scissor;  // x, y, width, height in window pixels, origin top-left
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
};

class UiDrawList {
 public:
  std::vector<UiBatch> batches;

  UiBatch& AddBatch() { return batches.emplace_back(); }
  void Clear() { batches.clear(); }
  // Window pixels (origin top-left) -> clip space.
  static glm::mat4 ScreenToClip(int width, int height) {
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / float(width > 0 ? width : 1);
    m[1][1] = -2.0f / float(height > 0 ? height : 1);
    m[3][0] = -1.0f;
    m[3][1] = 1.0f;
    return m;
  }
};

}  // namespace arena
