#pragma once
// Streams the owner's rigid-body velocities and gives them to every remote copy each
// physics step, so that a copy keeps moving between position samples. A velocity that is not
// streamed is driven to zero on the copies. Observed by the node's NetworkView after the
// NetworkSmoothing of the same node. Disabled when it starts outside a room.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetStreamObserver.h"

namespace arena {

class NetworkView;
class Rigidbody;

class NetworkRigidbody : public Component, public NetStreamObserver {
 public:
  bool m_SynchronizeVelocity = true;
  bool m_SynchronizeAngularVelocity = true;
  Ref<Rigidbody> m_Body;
  glm::vec3 velocityReceived{0.0f};
  glm::vec3 angularVelocityReceived{0.0f};
  float speedLerp1 = 1;

  void OnNetStream(net::NetStateStream& stream, net::ActorNr sender) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  Ref<NetworkView> view_;
};

}  // namespace arena
