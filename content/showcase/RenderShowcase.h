#pragma once
// The renderer's showcase scene "RenderShowcase": a lit arena floor, crates and pillars
// and capsule fighters casting shadows, glowing orbs, a mini-map camera in the top-right
// corner and the post effects on. `arena --scene RenderShowcase`.
namespace arena::showcase {
// Builds the scene's nodes (registered as "RenderShowcase" by RenderShowcase.cpp).
void BuildRenderShowcase();
}  // namespace arena::showcase
