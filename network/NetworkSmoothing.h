#pragma once
// Streams the owner's position, rotation and (optionally) scale, and moves every remote copy
// towards the last values received, once per physics step. The step size follows the
// measured interval between samples (capped at the round-trip time), so a copy covers the
// gap to a new sample in about three physics steps' share of that interval; a world position
// still more than khoangCachTeleport away after the step that sees it is snapped to in the
// next physics step.
//
// Both ends use the same template, so the flags agree. Observed by the node's NetworkView
// (the template adds it to the observed list). Disabled for its whole life when it starts
// outside a room.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetStreamObserver.h"

namespace arena {

class NetworkView;

class NetworkSmoothing : public Component, public NetStreamObserver {
 public:
  enum class TypeSyncPosition { Lerp = 0, MoveTowards = 1 };
  enum class TypeSyncRotation { Lerp = 0, RotateTowards = 1 };

  static constexpr float kPositionDivisor = 3.0f;
  static constexpr float kRotationDivisor = 1.9f;

  bool isSyncPosition = true;
  bool isSyncRotation = true;
  bool isSynceScale = false;
  bool isLocalPosition = false;
  bool isSyncPlayer = false;
  TypeSyncPosition typeSyncPosition = TypeSyncPosition::Lerp;
  TypeSyncRotation typeSyncRotation = TypeSyncRotation::Lerp;
  float khoangCachTeleport = 1;  // 2 once started

  glm::vec3 realPos{0.0f};
  glm::quat realRot{1, 0, 0, 0};
  glm::vec3 realScale{0.0f};
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1, 0, 0, 0};
  float speedLerpPosition = 0, speedLerpRotation = 0, speedLerpScale = 0;
  float timeLerpPos = 0, timeLerpRot = 0;
  float timeLerpPos2 = 0, timeLerpRot2 = 0;
  int countSyncPosition = 0, countSyncRotation = 0;
  float t = 0, z = 0;
  bool isTeleport = false;

  // The per-step amount of the interpolation: `interval` seconds between samples, `count`
  // steps already taken (updated), `divisor` 3 for position, 1.9 for rotation. At most 1.
  static float StepSpeed(float interval, float dt, int& count, float divisor, float* tOut = nullptr);

  // NetStreamObserver
  void OnNetStream(net::NetStateStream& stream, net::ActorNr sender) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  glm::vec3 CurrentPosition() const;
  void SetCurrentPosition(const glm::vec3& p);
  bool Owned() const;
  Ref<NetworkView> view_;
};

}  // namespace arena
