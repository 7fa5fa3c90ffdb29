/*
 * Home parent, sibling index and local pose are recorded once at creation; each activation then
 * plays the particles and starts the timed return to them.
 */
#include "fighters/PooledEffect.h"

#include "fighters/FighterPlatform.h"
#include "platform/core/Node.h"

namespace arena {

void PooledEffect::OnCreate() {
  Node* node = GetNode();
  home_ = node->Parent();
  homeIndex_ = node->SiblingIndex();
  homePosition_ = node->LocalPosition();
  homeRotation_ = node->LocalRotation();
}

void PooledEffect::OnActivate() {
  FighterPlatform::PlayParticles(GetNode());
  StartRoutine(ReturnLater());
}

Routine PooledEffect::ReturnLater() {
  co_await WaitSeconds(lifeTime);
  Node* node = GetNode();
  Node* home = home_.Get();
  if (!home || home->IsBeingDestroyed()) {
    Destroy(node);
    co_return;
  }
  node->SetParent(home, false);
  node->SetSiblingIndex(homeIndex_);
  node->SetLocalPosition(homePosition_);
  node->SetLocalRotation(homeRotation_);
  // Switched off last, once the pose is restored, so the next activation runs OnActivate again.
  node->SetActive(false);
}

}  // namespace arena
