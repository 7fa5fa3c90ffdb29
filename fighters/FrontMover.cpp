/*
 * Flies an effect once per activation: it is launched, moved in each physics step and switched off
 * by a timed routine, after which it can be activated again.
 */
#include "fighters/FrontMover.h"

#include "fighters/ExplosionEffect.h"
#include "fighters/FighterPlatform.h"
#include "fighters/FighterRules.h"
#include "fighters/Player.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace arena {

void FrontMover::OnActivate() {
  if (!explosionEffect) explosionEffect = GetComponent<ExplosionEffect>();
  Play();
  StartRoutine(StopLater(repeatingTime));
}

Routine FrontMover::StopLater(float seconds) {
  co_await WaitSeconds(seconds);
  StopEffect();
}

void FrontMover::Play() {
  if (effect) FighterPlatform::PlayParticles(effect);
  const Player* owner = explosionEffect ? explosionEffect->player.Get() : nullptr;
  // Without an owner level 0 applies, which gives 10 units/s.
  startSpeed = FighterRules::SkillEffectSpeed(owner ? owner->curLevelJump : 0);
  Node* node = GetNode();
  if (node->Parent()) node->SetParent(nullptr, true);
  if (Node* p = pivot.Get()) node->SetPositionAndRotation(p->Position(), p->Rotation());
}

void FrontMover::StopEffect() { GetNode()->SetActive(false); }

void FrontMover::OnPhysicsStep() {
  // The factor applies per step and not per second: 0.9 leaves about 35% of the speed after ten
  // steps.
  startSpeed *= drug;
  Node* node = GetNode();
  node->SetPosition(node->Position() + node->Forward() * (startSpeed * Time::FixedDeltaTime()));
}

}  // namespace arena
