/*
 * Moves remote copies of a node toward the pose last streamed by its writer. OnNetStream only
 * fills the targets realPos, realRot and realScale; OnPhysicsStep does the moving, on copies
 * alone. Each step moves with the interval measured earlier and only then checks for a changed
 * target to measure the next one. Both ends need the same position, rotation and scale flags,
 * since values are read in the order written.
 */
#include "network/NetworkSmoothing.h"

#include <algorithm>
#include <cmath>

#include "network/StreamAuthority.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"

namespace arena {

namespace {

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  // Returning the target itself within maxDistance prevents overshoot, and the zero test guards
  // the division below.
  if (length <= maxDistance || length == 0.0f) return to;
  return from + d / length * maxDistance;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of its domain. A 90 degree gap with maxDegrees 1 slerps by 1/90.
  const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
  const float angle = glm::degrees(2.0f * std::acos(dot));
  if (angle <= maxDegrees || angle == 0.0f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

glm::quat Lerp(const glm::quat& from, const glm::quat& to, float f) {
  return glm::slerp(from, to, std::clamp(f, 0.0f, 1.0f));
}

}  // namespace

// Turns the time between samples into a speed for one step, growing as count nears the number of
// steps. With interval 0.1, dt 0.02 and divisor 1, steps is 5: count 0 gives 0.2, count 1 gives
// 0.25. A zero interval returns 1 and leaves count and tOut untouched.
float NetworkSmoothing::StepSpeed(float interval, float dt, int& count, float divisor, float* tOut) {
  if (interval == 0.0f) return 1.0f;
  const float steps = interval / dt;
  if (tOut) *tOut = steps;
  float speed;
  if (steps <= 0.0f) {
    speed = 1.0f;
  } else if (steps - static_cast<float>(count) > 0.0f) {
    speed = 1.0f / (steps - static_cast<float>(count)) / divisor;
    count += 1;
  } else {
    // Lowering count first avoids a division by zero when it equals steps.
    count -= 1;
    speed = 1.0f / (steps - static_cast<float>(count)) / divisor;
  }
  return std::min(speed, 1.0f);
}

void NetworkSmoothing::OnCreate() {
  view_ = GetComponent<NetworkView>();
  if (!view_ || !view_->Observes(this))
    Log::Warning("NetworkSmoothing on \"" + GetNode()->Name() +
                 "\" is not observed by the node's NetworkView: its stream handler will not be used");
}

bool NetworkSmoothing::Owned() const { return StreamAuthority::Writes(view_.Get()); }

glm::vec3 NetworkSmoothing::CurrentPosition() const {
  return isLocalPosition ? GetNode()->LocalPosition() : GetNode()->Position();
}

void NetworkSmoothing::SetCurrentPosition(const glm::vec3& p) {
  if (isLocalPosition)
    GetNode()->SetLocalPosition(p);
  else
    GetNode()->SetPosition(p);
}

void NetworkSmoothing::OnStart() {
  NetworkView* view = view_.Get();
  NetworkService* service = view ? view->Service() : nullptr;
  if (service) {
    service->Client().SetSendRate(100);
    service->Client().SetSerializationRate(50);
  }
  khoangCachTeleport = 2;
  // Targets start at the node's own pose, so a copy has nowhere to go before its first sample.
  realPos = CurrentPosition();
  realRot = GetNode()->Rotation();
  if (isSynceScale) realScale = GetNode()->LocalScale();
  if (!service || service->Client().OfflineMode() || !service->Client().InRoom()) SetEnabled(false);
}

void NetworkSmoothing::OnNetStream(net::NetStateStream& stream, net::ActorNr) {
  if (stream.IsWriting()) {
    if (!StreamAuthority::Writes(view_.Get())) return;
    if (isSyncPosition) {
      const glm::vec3 p = CurrentPosition();
      stream.SendNext(net::Vec3{p.x, p.y, p.z});
    }
    if (isSyncRotation) {
      const glm::quat q = GetNode()->Rotation();
      stream.SendNext(net::Quat{q.x, q.y, q.z, q.w});
    }
    if (isSynceScale) {
      const glm::vec3 s = GetNode()->LocalScale();
      stream.SendNext(net::Vec3{s.x, s.y, s.z});
    }
    return;
  }
  if (!StreamAuthority::Reads(view_.Get())) return;
  if (isSyncPosition) {
    net::Vec3 p;
    if (!stream.Receive(p)) return;
    realPos = {p.x, p.y, p.z};
    countSyncPosition = 0;
  }
  if (isSyncRotation) {
    net::Quat q;
    if (!stream.Receive(q)) return;
    // glm's constructor takes w first, while the stream carries it last.
    realRot = glm::quat(q.w, q.x, q.y, q.z);
    countSyncRotation = 0;
  }
  if (isSynceScale) {
    net::Vec3 s;
    if (stream.Receive(s)) realScale = {s.x, s.y, s.z};
  }
}

void NetworkSmoothing::OnPhysicsStep() {
  const float dt = Time::FixedDeltaTime();
  NetworkView* view = view_.Get();
  NetworkService* service = view ? view->Service() : nullptr;
  if (service && dt > 0.0f) {
    // Runs before the ownership test, so owners set the rates too: dt 0.02 gives a send rate of 50
    // and a serialization rate of 25.
    const int rate = static_cast<int>(1000.0f / (dt * 1000.0f));
    service->Client().SetSendRate(rate);
    service->Client().SetSerializationRate(rate / 2);
  }
  if (Owned()) return;
  Node* node = GetNode();
  if (isTeleport) {
    if (!isLocalPosition) node->SetPosition(realPos);
    isTeleport = false;
  }
  if (isSyncPosition) {
    speedLerpPosition = StepSpeed(timeLerpPos2, dt, countSyncPosition, kPositionDivisor, &t);
    if (timeLerpPos2 != 0.0f) z = kPositionDivisor;
    const glm::vec3 current = CurrentPosition();
    // The speed is a distance for MoveTowards, at most one unit per step, but a fraction of the
    // remaining gap in the other mode.
    if (typeSyncPosition == TypeSyncPosition::MoveTowards)
      SetCurrentPosition(MoveTowards(current, realPos, speedLerpPosition));
    else
      SetCurrentPosition(current + (realPos - current) * std::clamp(speedLerpPosition, 0.0f, 1.0f));
    if (isSyncPlayer) {
      const glm::quat r = node->Rotation();
      node->SetRotation(typeSyncRotation == TypeSyncRotation::RotateTowards
                            ? RotateTowards(r, realRot, speedLerpPosition)
                            : Lerp(r, realRot, speedLerpPosition));
    }
  }
  if (isSyncRotation) {
    speedLerpRotation = StepSpeed(timeLerpRot2, dt, countSyncRotation, kRotationDivisor);
    const glm::quat r = node->Rotation();
    node->SetRotation(typeSyncRotation == TypeSyncRotation::RotateTowards ? RotateTowards(r, realRot, speedLerpRotation)
                                                                          : Lerp(r, realRot, speedLerpRotation));
  }
  if (isSynceScale) {
    speedLerpScale = 1;
    node->SetLocalScale(realScale);
  }
  const float rttSeconds = service ? static_cast<float>(service->Client().RoundTripMs()) / 1000.0f : 0.0f;
  if (isSyncPosition) {
    if (lastPos != realPos) {
      // Measured after this step's move; the jump itself happens at the start of the next step, to
      // whatever realPos is by then.
      if (!isLocalPosition && glm::distance(node->Position(), realPos) > khoangCachTeleport) isTeleport = true;
      if (timeLerpPos != 0.0f) timeLerpPos2 = timeLerpPos;
      // The round trip caps the interval, so a long rest does not slow the next move: 3 s
      // unchanged with a 50 ms round trip gives 0.05.
      timeLerpPos2 = std::min(timeLerpPos2, rttSeconds);
      lastPos = realPos;
      timeLerpPos = 0;
    } else {
      timeLerpPos += dt;
      countSyncPosition = 0;
    }
  }
  if (isSyncRotation) {
    if (lastRot != realRot) {
      // A target that changes on consecutive steps has accumulated no time, so the previous
      // interval is kept instead of zero, which would make StepSpeed return 1.
      if (timeLerpRot != 0.0f) timeLerpRot2 = timeLerpRot;
      timeLerpRot2 = std::min(timeLerpRot2, rttSeconds);
      lastRot = realRot;
      timeLerpRot = 0;
    } else {
      timeLerpRot += dt;
      countSyncRotation = 0;
    }
  }
}

}  // namespace arena
