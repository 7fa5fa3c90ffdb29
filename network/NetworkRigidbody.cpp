/*
 * Relays a rigid body's linear and angular velocity from the writing client to its copies.
 * OnNetStream only stores what arrives, and OnPhysicsStep writes the stored vectors into a copy's
 * body, so one sample serves each step until the next arrives. Writer and reader need the same two
 * synchronize flags, because the vectors are read back in the order written.
 */
#include "network/NetworkRigidbody.h"

#include <algorithm>

#include "network/StreamAuthority.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"

namespace arena {

void NetworkRigidbody::OnCreate() {
  view_ = GetComponent<NetworkView>();
  if (!m_Body) m_Body = GetComponent<Rigidbody>();
  if (!view_ || !view_->Observes(this))
    Log::Warning("NetworkRigidbody on \"" + GetNode()->Name() +
                 "\" is not observed by the node's NetworkView: its stream handler will not be used");
}

void NetworkRigidbody::OnStart() {
  NetworkView* view = view_.Get();
  NetworkService* service = view ? view->Service() : nullptr;
  if (!service || service->Client().OfflineMode() || !service->Client().InRoom()) SetEnabled(false);
}

void NetworkRigidbody::OnNetStream(net::NetStateStream& stream, net::ActorNr) {
  Rigidbody* body = m_Body.Get();
  if (stream.IsWriting()) {
    if (!StreamAuthority::Writes(view_.Get())) return;
    // A missing body sends zeros rather than nothing, so the reader still finds the vectors it
    // expects.
    const glm::vec3 v = body ? body->Velocity() : glm::vec3(0.0f);
    const glm::vec3 w = body ? body->AngularVelocity() : glm::vec3(0.0f);
    if (m_SynchronizeVelocity) stream.SendNext(net::Vec3{v.x, v.y, v.z});
    if (m_SynchronizeAngularVelocity) stream.SendNext(net::Vec3{w.x, w.y, w.z});
    return;
  }
  if (!StreamAuthority::Reads(view_.Get())) return;
  net::Vec3 v;
  if (m_SynchronizeVelocity) {
    if (!stream.Receive(v)) return;
    velocityReceived = {v.x, v.y, v.z};
  }
  if (m_SynchronizeAngularVelocity && stream.Receive(v)) angularVelocityReceived = {v.x, v.y, v.z};
}

void NetworkRigidbody::OnPhysicsStep() {
  NetworkView* view = view_.Get();
  if (!view || !view->Service() || view->IsMine()) return;
  Rigidbody* body = m_Body.Get();
  if (!body) return;
  // Resetting speedLerp1 here makes f 1, so the body takes the received velocity whole: from 2
  // toward 6 gives 2 + (6 - 2) * 1 = 6.
  speedLerp1 = 1;
  const float f = std::clamp(speedLerp1, 0.0f, 1.0f);
  const glm::vec3 v = body->Velocity();
  body->SetVelocity(v + (velocityReceived - v) * f);
  const glm::vec3 w = body->AngularVelocity();
  body->SetAngularVelocity(w + (angularVelocityReceived - w) * f);
}

}  // namespace arena
