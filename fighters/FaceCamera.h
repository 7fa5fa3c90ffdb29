#pragma once
// Turns an overhead label or bar so that its face is towards the viewer: its forward axis
// points away from the camera, and it keeps no tilt about its own x axis. Before a main
// fighter exists the node keeps its orientation.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class FaceCamera : public Component {
 public:
  Ref<Node> mLookAt;     // node to face; none means the follow camera
  Ref<Node> localTrans;  // its own node

 protected:
  void OnCreate() override { localTrans = GetNode(); }
  void OnUpdate() override;
};

}  // namespace arena
