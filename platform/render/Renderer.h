#pragma once
// The GL ES 3.0 renderer of the scene graph, and the hooks other layers feed each frame.
//
// A frame: the interface submitter fills a UiDrawList; every live camera is drawn in depth
// order (shadow map of the directional light fitted to the camera's first shadowDistance,
// opaque meshes, world-space interface, transparent meshes back to front, billboards,
// debug lines, multisample resolve, post-processing into its viewport or target texture);
// then the screen-space interface on top. Billboards and debug lines are dropped after
// every frame, drawn or not.
//
// The static hooks work with or without a renderer (headless runs simply drop the
// billboards). Instances need a current OpenGL ES 3.0 context.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Billboard.h"
#include "platform/render/TextureId.h"
#include "platform/render/UiDrawList.h"

namespace arena {

class Renderer {
 public:
  struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int meshesDrawn = 0;         // scene pass, after culling, all cameras
    int shadowCasters = 0;       // shadow pass, all cameras
    double cpuMilliseconds = 0;  // CPU time spent in RenderFrame (GL calls queued, not waited for)
  };

  // Called once per rendered frame, before the cameras are drawn, to collect the
  // interface geometry (see UiDrawList.h for how batches are drawn). Empty: no interface.
  static void SetUiSubmitter(std::function<void(UiDrawList&)> submitter);
  // Adds billboards for this frame (call as often as needed; they are dropped after the frame).
  static void SubmitBillboards(const std::vector<Billboard>& billboards);
  static const std::vector<Billboard>& PendingBillboards();
  // Drops this frame's billboards and debug lines without drawing (headless frames).
  static void DiscardFrame();
  static const FrameStats& LastFrameStats();

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds programs and default textures; false with *error when the context lacks something.
  bool Init(std::string* error);
  // Draws the frame into the default framebuffer of width x height pixels.
  void RenderFrame(int width, int height);
  // The default framebuffer's pixels, RGBA8, top row first.
  std::vector<uint8_t> ReadPixels(int width, int height) const;
  // A render target's pixels, RGBA8, top row first (empty for other ids).
  std::vector<uint8_t> ReadTexture(TextureId id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace arena
