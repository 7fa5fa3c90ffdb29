/*
 * Turns the node away from its target every frame, once a main fighter exists.
 */
#include "fighters/FaceCamera.h"

#include "fighters/CameraFollow.h"
#include "fighters/FighterMatch.h"
#include "fighters/Player.h"
#include "platform/core/Node.h"

namespace arena {

void FaceCamera::OnUpdate() {
  if (!FighterMatch::Instance || !FighterMatch::Instance->mainPlayer) return;
  Node* target = mLookAt.Get();
  if (!target && CameraFollow::Instance) target = CameraFollow::Instance->GetNode();
  if (!target) return;
  Node* self = GetNode();
  // Mirrors the target through the node: self at 2 and target at 5 give -1, the opposite side.
  self->LookAt(2.0f * self->Position() - target->Position());
  glm::vec3 euler = self->LocalEulerAngles();
  euler.x = 0;
  self->SetLocalEulerAngles(euler);
}

}  // namespace arena
