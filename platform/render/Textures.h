#pragma once
// The texture table. Textures are created from RGBA8 pixels (rows top to bottom) and live
// until destroyed; the pixels are kept on the CPU side so everything works headless (ids,
// sizes, updates) and the renderer uploads them to GL when it draws. Render targets are
// textures a camera draws into (character portraits); the interface draws them like any
// other texture. Single-channel glyph atlases are expanded to RGBA: CreateFromAlpha keeps
// the colour white and puts the coverage in alpha.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/TextureId.h"

namespace arena {

class Textures {
 public:
  static constexpr int kMaxSize = 8192;  // [Limits: 1 <= width, height <= 8192]
  enum class Filter { Linear, Nearest };

  // Returns 0 (and logs) for a bad size or no pixels.
  static TextureId Create(int width, int height, const uint8_t* rgba, Filter filter = Filter::Linear);
  static TextureId CreateFromAlpha(int width, int height, const uint8_t* alpha, Filter filter = Filter::Linear);
  // A texture whose pixels are drawn when first needed (drawn, updated or read through Find),
  // so that pictures a screen may never show cost nothing at start-up. `draw` returns
  // width x height RGBA8 pixels; anything else leaves the texture transparent (and logs).
  using Drawing = std::function<std::vector<uint8_t>()>;
  static TextureId CreateDrawn(int width, int height, Drawing draw, Filter filter = Filter::Linear);
  // True while a CreateDrawn texture has not been drawn yet.
  static bool Pending(TextureId id);
  // Replaces every pixel; the size may change. False for an unknown id, a render target or a bad size.
  static bool Update(TextureId id, int width, int height, const uint8_t* rgba);
  // Replaces a rectangle of pixels (x, y from the top-left); false if it does not fit.
  static bool UpdateRegion(TextureId id, int x, int y, int width, int height, const uint8_t* rgba);
  static bool UpdateRegionFromAlpha(TextureId id, int x, int y, int width, int height, const uint8_t* alpha);
  // A texture a camera can draw into (Camera::targetTexture). Its contents start transparent.
  static TextureId CreateRenderTarget(int width, int height);
  // Forgets the texture; its id tests as gone from now on. Unknown ids are ignored.
  static void Destroy(TextureId id);

  static bool Exists(TextureId id);
  static bool IsRenderTarget(TextureId id);
  static glm::ivec2 Size(TextureId id);  // zero for an unknown id
  static size_t Count();
  static size_t RenderTargetCount();  // how many of Count() are render targets

  // --- renderer side ---
  struct Record {
    int width = 0;
    int height = 0;
    bool renderTarget = false;
    Filter filter = Filter::Linear;
    std::vector<uint8_t> pixels;  // RGBA8, empty for render targets
    uint64_t version = 1;         // bumped on every change of size or pixels
    Drawing draw;                 // pixels still to draw (CreateDrawn), empty once drawn
  };
  static const Record* Find(TextureId id);
  // Ids destroyed since the last call (the renderer frees their GL objects).
  static std::vector<TextureId> TakeDestroyed();
  static void DestroyAll();  // tests and shutdown
};

}  // namespace arena
