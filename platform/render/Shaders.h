#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace arena::shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kColorVertex;  // position + colour (debug lines), position + uv + colour (billboards)
extern const char* const kTexturedFragment;
extern const char* const kUiVertex;
extern const char* const kFullscreenVertex;
extern const char* const kAmbientOcclusionFragment;
extern const char* const kDownsampleFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kFinalFragment;
}  // namespace arena::shaders
