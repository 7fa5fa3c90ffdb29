/*
 * Collects coloured, textured triangles into batches that share a transform, texture and scissor.
 * BeginCanvas and SetScissor record state and mark a new section; the next shape that is really
 * added opens a batch with it. BeginCanvas switches the scissor off, so a clip must be set after
 * it.
 */
#include "platform/ui/UiGeometry.h"

namespace arena {

void UiGeometry::BeginCanvas(const glm::mat4& transform, bool worldSpace) {
  transform_ = transform;
  worldSpace_ = worldSpace;
  scissor_ = false;
  newSection_ = true;
}

void UiGeometry::SetScissor(const glm::ivec4* rect) {
  const bool on = rect != nullptr;
  // With clipping off before and after, the old rectangle does not matter; an unchanged state
  // keeps the current batch open.
  if (on == scissor_ && (!on || *rect == scissorRect_)) return;
  scissor_ = on;
  if (on) scissorRect_ = *rect;
  newSection_ = true;
}

UiGeometry::Batch& UiGeometry::Target(Texture texture) {
  // Looks at the last batch alone to keep the drawing order: textures A, B, A make three batches.
  if (!newSection_ && !batches_.empty()) {
    Batch& last = batches_.back();
    // The white texture is a plain colour: any textured batch whose atlas holds a white
    // texel could take it, but keeping kinds apart keeps batches predictable.
    if (last.texture == texture) return last;
  }
  newSection_ = false;
  Batch b;
  b.transform = transform_;
  b.worldSpace = worldSpace_;
  b.texture = texture;
  b.scissor = scissor_;
  b.scissorRect = scissorRect_;
  batches_.push_back(std::move(b));
  return batches_.back();
}

void UiGeometry::AddQuad(const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color, Texture texture) {
  // Returns before Target, so an invisible quad opens no batch.
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  Batch& b = Target(texture);
  const auto base = static_cast<uint32_t>(b.vertices.size());
  b.vertices.push_back({{r.x, r.y}, {uvMin.x, uvMin.y}, color});
  b.vertices.push_back({{r.x + r.width, r.y}, {uvMax.x, uvMin.y}, color});
  b.vertices.push_back({{r.x + r.width, r.y + r.height}, {uvMax.x, uvMax.y}, color});
  b.vertices.push_back({{r.x, r.y + r.height}, {uvMin.x, uvMax.y}, color});
  // Indices count from the batch's own vertices: with 4 already there, the quad adds 4, 5, 6 and
  // 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) b.indices.push_back(base + i);
}

void UiGeometry::AddFan(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs, const glm::vec4& color,
                        Texture texture) {
  if (points.size() < 3 || uvs.size() != points.size() || color.a <= 0) return;
  Batch& b = Target(texture);
  const auto base = static_cast<uint32_t>(b.vertices.size());
  for (size_t i = 0; i < points.size(); ++i) b.vertices.push_back({points[i], uvs[i], color});
  // Every triangle shares the first point, so the outline should be convex. Five points give
  // 0-1-2, 0-2-3 and 0-3-4.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    b.indices.push_back(base);
    b.indices.push_back(base + i);
    b.indices.push_back(base + i + 1);
  }
}

size_t UiGeometry::QuadCount() const {
  size_t n = 0;
  // Fans count by their indices too, rounded down per batch: a lone five-point fan has 9 and
  // counts as 1.
  for (const Batch& b : batches_) n += b.indices.size() / 6;
  return n;
}

void UiGeometry::Clear() {
  batches_.clear();
  transform_ = glm::mat4(1.0f);
  worldSpace_ = false;
  scissor_ = false;
  newSection_ = true;
}

}  // namespace arena
