#include "fighters/CameraFollow.h"

#include "fighters/FighterPlatform.h"
#include "fighters/FighterRules.h"
#include "fighters/Player.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace arena {

void CameraFollow::OnCreate() {
  RegisterInstance();
  myTransform = GetNode();
}

void CameraFollow::OnDestroy() { UnregisterInstance(); }

void CameraFollow::OnStart() {
  myTransform = GetNode();
  if (!camera) camera = GetNode();
  const float authored = FighterPlatform::FieldOfView(camera);
  if (authored > 0) fieldOfView_ = authored;
  if (playerFollowed) SetPlayerForCamera(playerFollowed.Get());
  if (positionFollow) offset = GetNode()->Position() - positionFollow->Position();
  FighterPlatform::SetShadowDistance(200);
}

void CameraFollow::SetPlayerForCamera(Player* player) {
  if (!player) return;
  positionCameraInCharacter = player->GetNode()->FindChild("PositionCamera");
  if (Node* anchor = positionCameraInCharacter.Get())
    GetNode()->SetPositionAndRotation(anchor->Position(), anchor->Rotation());
  positionFollow = player->shoudlerLeft;
  playerFollowed = player;
  if (positionCameraInCharacter && positionFollow)
    offset = positionCameraInCharacter->Position() - positionFollow->Position();
  FighterPlatform::SetOrthographicSize(camera, minFOV);
  FighterPlatform::SetShadowDistance(30);
}

void CameraFollow::OnPhysicsStep() {
  Node* follow = positionFollow.Get();
  Node* anchor = positionCameraInCharacter.Get();
  if (!follow || !anchor) return;
  offset = anchor->Position() - follow->Position();
  const glm::vec3 goal = anchor->Position() + offset;
  const float k = FighterRules::Clamp01(smoothLerp);
  Node* self = GetNode();
  const glm::vec3 position = self->Position() + (goal - self->Position()) * k;
  // Component-wise blend of the quaternions, then normalised.
  const glm::quat from = self->Rotation(), to = anchor->Rotation();
  glm::quat blended(from.w + (to.w - from.w) * k, from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                    from.z + (to.z - from.z) * k);
  self->SetPositionAndRotation(position, glm::normalize(blended));
}

void CameraFollow::SetFieldOfView(float degrees) {
  fieldOfView_ = degrees;
  FighterPlatform::SetFieldOfView(camera, degrees);
}

void CameraFollow::ZoomOut() { StartZoom(maxFOV); }
void CameraFollow::ZoomIn() { StartZoom(minFOV); }

void CameraFollow::StartZoom(float goal) {
  if (c) StopRoutine(c);
  c = StartRoutine(HandleZoom(goal));
}

Routine CameraFollow::HandleZoom(float goal) {
  float t = 0;
  do {
    SetFieldOfView(fieldOfView_ + (goal - fieldOfView_) * (t / kZoomSeconds));
    t += Time::FixedDeltaTime();
    co_await WaitPhysicsStep();
  } while (t <= kZoomSeconds);
  c = {};
}

}  // namespace arena
