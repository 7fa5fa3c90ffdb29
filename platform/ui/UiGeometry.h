#pragma once
// The triangles of the interface for one frame, in draw order, grouped into batches that
// share a transform, a texture and a clip rectangle. Built without any graphics API (so
// layout and drawing are testable headless); the render bridge hands it to the renderer.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

namespace arena {

class UiGeometry {
 public:
  // Which picture a batch samples. External ids are renderer textures (portraits, ...).
  struct Texture {
    enum class Kind : uint8_t { White, Icons, Glyphs, External };
    Kind kind = Kind::White;
    uint32_t external = 0;
    bool operator==(const Texture&) const = default;
  };
  struct Vertex {
    glm::vec2 pos;  // interface units of the batch's canvas
    glm::vec2 uv;
    glm::vec4 color;  // straight (not premultiplied) alpha
  };
  struct Batch {
    glm::mat4 transform{1.0f};  // interface units to clip space (screen) or world (world)
    bool worldSpace = false;
    Texture texture;
    bool scissor = false;
    glm::ivec4 scissorRect{0};  // window pixels: x, y (top), width, height
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
  };

  // Starts the section of one canvas: later triangles use this transform.
  void BeginCanvas(const glm::mat4& transform, bool worldSpace);
  // Clips later triangles to rect (window pixels) or, with nullptr, stops clipping.
  void SetScissor(const glm::ivec4* rect);

  void AddQuad(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color, Texture texture);
  // A convex polygon fanned from its first point; uvs and colours per point.
  void AddFan(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs, const glm::vec4& color,
              Texture texture);

  const std::vector<Batch>& Batches() const { return batches_; }
  std::vector<Batch>& Batches() { return batches_; }
  size_t QuadCount() const;
  void Clear();

 private:
  Batch& Target(Texture texture);
  std::vector<Batch> batches_;
  glm::mat4 transform_{1.0f};
  bool worldSpace_ = false;
  bool scissor_ = false;
  glm::ivec4 scissorRect_{0};
  bool newSection_ = true;
};

}  // namespace arena
