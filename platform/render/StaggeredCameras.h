#pragma once
// Starts a set of cameras a few at a time: none on the component's first frame, then
// `perFrame` more on each frame after it, each drawing every frame from then on like any
// live camera. A scene's first frame then costs no more than the scene itself, and a set of
// cameras that draw pictures (the character portraits) spreads its first drawings over the
// next frames. The cameras are given disabled; hiding the node stops the rollout, showing
// it again goes on with it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Camera;
class Node;

class StaggeredCameras : public Component {
 public:
  int perFrame = 2;                  // [Limits: value >= 1]
  std::vector<Ref<Camera>> cameras;  // in the order they start; each disabled until its turn

  // Moves the camera that draws into `target`, if it has not started, ahead of the others
  // still waiting (a picture the screen shows at once). False when there is none such.
  bool StartFirst(uint32_t target);
  // Every camera has been on for a frame: each has drawn once where frames are drawn.
  bool AllDrawn() const { return allDrawn_; }
  // AllDrawn of the node's StaggeredCameras; true for a node without one (or no node).
  static bool Drawn(const Node* node);

  std::string TypeName() const override { return "StaggeredCameras"; }

 protected:
  void OnUpdate() override;

 private:
  int frames_ = 0;           // frames the component has run
  size_t started_ = 0;       // cameras started so far
  bool allStarted_ = false;  // every camera is on; the frame that started the last ones draws them
  bool allDrawn_ = false;
};

}  // namespace arena
