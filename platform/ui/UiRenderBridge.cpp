/*
 * Carries one frame from the interface tree to the renderer's draw list. The renderer calls the
 * submitter registered in the constructor; that call builds the geometry, refreshes the two atlas
 * textures and translates each batch, replacing texture kinds with renderer ids.
 */
#include "platform/ui/UiRenderBridge.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Textures.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/IconAtlas.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiService.h"

namespace arena {

UiRenderBridge::UiRenderBridge(UiService& service) : service_(service) {
  Renderer::SetUiSubmitter([this](UiDrawList& list) { Fill(list); });
}

// The submitter captures this object, so it is withdrawn before anything else is torn down.
UiRenderBridge::~UiRenderBridge() {
  Renderer::SetUiSubmitter({});
  if (icons_) Textures::Destroy(icons_);
  if (glyphs_) Textures::Destroy(glyphs_);
}

uint32_t UiRenderBridge::IconTexture() {
  // The existence check also covers an id whose texture is gone from the renderer; the atlas is
  // then uploaded again.
  if (!icons_ || !Textures::Exists(icons_)) {
    const IconAtlas& atlas = IconAtlas::Get();
    icons_ = Textures::Create(IconAtlas::kWidth, IconAtlas::kHeight, atlas.Pixels().data());
  }
  return icons_;
}

uint32_t UiRenderBridge::GlyphTexture() {
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  if (!glyphs_ || !Textures::Exists(glyphs_)) {
    glyphs_ = Textures::Create(GlyphAtlas::kSize, GlyphAtlas::kSize, atlas.Pixels().data());
    // Creation has already sent every pixel, so an Update in the next frame would be redundant.
    atlas.ClearDirty();
  } else if (atlas.Dirty()) {
    Textures::Update(glyphs_, GlyphAtlas::kSize, GlyphAtlas::kSize, atlas.Pixels().data());
    atlas.ClearDirty();
  }
  return glyphs_;
}

void UiRenderBridge::Fill(UiDrawList& list) {
  UiGeometry geometry;
  const Camera* camera = Camera::Main();
  // Without a main camera, world canvases get an identity view; screen canvases ignore the view.
  service_.BuildGeometry(geometry, {Screen::Width(), Screen::Height()},
                         camera ? camera->ViewMatrix() : glm::mat4(1.0f));
  // Glyphs were rasterised while building: upload after.
  const uint32_t icons = IconTexture();
  const uint32_t glyphs = GlyphTexture();
  for (UiGeometry::Batch& b : geometry.Batches()) {
    UiBatch& out = list.AddBatch();
    out.transform = b.transform;
    out.worldSpace = b.worldSpace;
    using K = UiGeometry::Texture::Kind;
    switch (b.texture.kind) {
      case K::White: out.texture = 0; break;
      case K::Icons: out.texture = icons; break;
      case K::Glyphs: out.texture = glyphs; break;
      case K::External: out.texture = b.texture.external; break;
    }
    if (b.scissor) out.scissor = b.scissorRect;
    out.vertices.reserve(b.vertices.size());
    for (const UiGeometry::Vertex& v : b.vertices) out.vertices.push_back({v.pos, v.uv, v.color});
    // The geometry is local to this call, so its index buffer can be taken over; vertices are
    // copied because their type differs.
    out.indices = std::move(b.indices);
  }
}

}  // namespace arena
