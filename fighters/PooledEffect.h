#pragma once
// A pooled effect object (a tornado) that is let go into the world when it plays: after
// lifeTime seconds it switches itself off and goes back under the node it came from, at its
// original local pose, so that the next use starts at the fighter again. If that node is
// gone, the effect destroys itself.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class PooledEffect : public Component {
 public:
  float lifeTime = 1.5f;

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  Routine ReturnLater();
  Ref<Node> home_;
  int homeIndex_ = 0;
  glm::vec3 homePosition_{0.0f};
  glm::quat homeRotation_{1, 0, 0, 0};
};

}  // namespace arena
