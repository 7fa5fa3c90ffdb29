/*
 * Keeps the CPU side of all textures in one table keyed by id; no GL call is made here. Creating
 * files a record, updating changes its pixels and raises its version, and destroying removes it
 * and queues the id for TakeDestroyed. A texture made by CreateDrawn holds only a function until
 * Find or an update first needs the pixels. The table has no lock, so calls must not overlap
 * between threads.
 */
#include "platform/render/Textures.h"

#include <cstring>
#include <unordered_map>

#include "platform/core/Log.h"

namespace arena {
namespace {

struct Table {
  // Only ever counts up, even across DestroyAll, which is what keeps old ids invalid; starting at
  // 1 leaves 0 free for "no texture".
  TextureId next = 1;
  std::unordered_map<TextureId, Textures::Record> records;
  std::vector<TextureId> destroyed;
};

// Built on first use, so textures can be created from other files' static initialisers.
Table& T() {
  static Table table;
  return table;
}

bool GoodSize(int w, int h) { return w >= 1 && h >= 1 && w <= Textures::kMaxSize && h <= Textures::kMaxSize; }

// Gives white pixels whose alpha is the coverage: 128 becomes 255, 255, 255, 128. Tinting then
// yields the pure tint colour.
std::vector<uint8_t> Expand(int w, int h, const uint8_t* alpha) {
  std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
  for (size_t i = 0; i < size_t(w) * h; ++i) rgba[i * 4 + 3] = alpha[i];
  return rgba;
}

// Runs a postponed drawing once. The function is moved out and cleared before the call, so a
// lookup of the same id from inside it doesn't start it again. It may create textures, as map
// growth leaves r valid, but must not destroy this one. A result of the wrong size is logged and
// replaced by transparent black, which keeps pixels at width * height * 4 bytes.
void DrawPending(TextureId id, Textures::Record& r) {
  if (!r.draw) return;
  const Textures::Drawing draw = std::move(r.draw);
  r.draw = nullptr;
  std::vector<uint8_t> px = draw();
  if (px.size() != size_t(r.width) * r.height * 4) {
    Log::Error(Str("texture ", id, ": the drawing gave ", px.size(), " bytes for ", r.width, "x", r.height));
    px.assign(size_t(r.width) * r.height * 4, 0);
  }
  r.pixels = std::move(px);
}

// Null for unknown ids and render targets. A pending drawing runs first; otherwise a region would
// be copied into an empty buffer, and the drawing would later overwrite it.
Textures::Record* Writable(TextureId id) {
  auto it = T().records.find(id);
  if (it == T().records.end() || it->second.renderTarget) return nullptr;
  DrawPending(id, it->second);
  return &it->second;
}

// Files a new texture's record under the next id.
TextureId Keep(int width, int height, Textures::Filter filter, Textures::Record r) {
  r.width = width;
  r.height = height;
  r.filter = filter;
  const TextureId id = T().next++;
  T().records.emplace(id, std::move(r));
  return id;
}

}  // namespace

TextureId Textures::Create(int width, int height, const uint8_t* rgba, Filter filter) {
  if (!GoodSize(width, height) || !rgba) {
    Log::Error(Str("texture: refused a ", width, "x", height, " texture", rgba ? "" : " without pixels"));
    return 0;
  }
  Record r;
  r.pixels.assign(rgba, rgba + size_t(width) * height * 4);
  return Keep(width, height, filter, std::move(r));
}

TextureId Textures::CreateDrawn(int width, int height, Drawing draw, Filter filter) {
  if (!GoodSize(width, height) || !draw) {
    Log::Error(Str("texture: refused a ", width, "x", height, " texture", draw ? "" : " without a drawing"));
    return 0;
  }
  Record r;
  r.draw = std::move(draw);
  return Keep(width, height, filter, std::move(r));
}

// Asks without triggering the drawing, unlike Find.
bool Textures::Pending(TextureId id) {
  auto it = T().records.find(id);
  return it != T().records.end() && it->second.draw != nullptr;
}

TextureId Textures::CreateFromAlpha(int width, int height, const uint8_t* alpha, Filter filter) {
  // Bad input goes on to Create with null pixels, so the refusal is logged there and Expand never
  // reads it.
  if (!GoodSize(width, height) || !alpha) return Create(width, height, nullptr, filter);
  const auto rgba = Expand(width, height, alpha);
  return Create(width, height, rgba.data(), filter);
}

// May change the size as well; the id stays the same.
bool Textures::Update(TextureId id, int width, int height, const uint8_t* rgba) {
  Record* r = Writable(id);
  if (!r || !GoodSize(width, height) || !rgba) return false;
  r->width = width;
  r->height = height;
  r->pixels.assign(rgba, rgba + size_t(width) * height * 4);
  ++r->version;
  return true;
}

bool Textures::UpdateRegion(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) {
  Record* r = Writable(id);
  // Comparing x with r->width - width avoids the overflow that x + width could have. In a texture
  // 64 wide, a region 16 wide fits up to x = 48.
  if (!r || !rgba || width < 1 || height < 1 || x < 0 || y < 0 || x > r->width - width || y > r->height - height)
    return false;
  for (int row = 0; row < height; ++row)
    std::memcpy(&r->pixels[(size_t(y + row) * r->width + x) * 4], rgba + size_t(row) * width * 4, size_t(width) * 4);
  ++r->version;
  return true;
}

bool Textures::UpdateRegionFromAlpha(TextureId id, int x, int y, int width, int height, const uint8_t* alpha) {
  // The size is checked before Expand allocates; whether the region fits is left to UpdateRegion.
  if (!alpha || width < 1 || height < 1 || !GoodSize(width, height)) return false;
  const auto rgba = Expand(width, height, alpha);
  return UpdateRegion(id, x, y, width, height, rgba.data());
}

// The record's pixels stay empty, and Writable refuses it, so updates return false.
TextureId Textures::CreateRenderTarget(int width, int height) {
  if (!GoodSize(width, height)) {
    Log::Error(Str("texture: refused a ", width, "x", height, " render target"));
    return 0;
  }
  Record r;
  r.renderTarget = true;
  return Keep(width, height, Filter::Linear, std::move(r));
}

void Textures::Destroy(TextureId id) {
  // Only an id that was really erased is queued, so destroying 0 or the same id twice adds
  // nothing.
  if (T().records.erase(id)) T().destroyed.push_back(id);
}

bool Textures::Exists(TextureId id) { return T().records.count(id) > 0; }
bool Textures::IsRenderTarget(TextureId id) {
  auto it = T().records.find(id);
  return it != T().records.end() && it->second.renderTarget;
}
glm::ivec2 Textures::Size(TextureId id) {
  auto it = T().records.find(id);
  return it != T().records.end() ? glm::ivec2(it->second.width, it->second.height) : glm::ivec2(0);
}
size_t Textures::Count() { return T().records.size(); }
size_t Textures::RenderTargetCount() {
  size_t n = 0;
  for (const auto& [id, r] : T().records) n += r.renderTarget ? 1 : 0;
  return n;
}

// Despite the const result this may run a drawing. The pointer holds until the texture is
// destroyed.
const Textures::Record* Textures::Find(TextureId id) {
  auto it = T().records.find(id);
  if (it == T().records.end()) return nullptr;
  DrawPending(id, it->second);
  return &it->second;
}

// Swapping empties the queue, so each destroyed id is handed out once.
std::vector<TextureId> Textures::TakeDestroyed() {
  std::vector<TextureId> out;
  out.swap(T().destroyed);
  return out;
}

void Textures::DestroyAll() {
  for (const auto& [id, r] : T().records) T().destroyed.push_back(id);
  T().records.clear();
}

}  // namespace arena
