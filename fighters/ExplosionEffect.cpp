/*
 * Each activation restarts the clock and switches the strike volume on; physics steps then count
 * scaled time until it goes off.
 */
#include "fighters/ExplosionEffect.h"

#include "fighters/FighterMatch.h"
#include "fighters/FighterPlatform.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace arena {

bool ExplosionEffect::VolumeEnabled() const { return FighterPlatform::VolumeEnabled(GetNode()); }

void ExplosionEffect::OnActivate() {
  time = 0;
  FighterPlatform::SetVolumeEnabled(GetNode(), true);
  // Without a match the flag stays set, so a later activation tries to register again.
  if (onceTime && FighterMatch::Instance) {
    FighterMatch::Instance->listExplosionEffect.emplace_back(this);
    onceTime = false;
  }
}

void ExplosionEffect::OnPhysicsStep() {
  if (!VolumeEnabled()) return;
  time += Time::FixedDeltaTime();
  if (time > kStrikeTime) {
    FighterPlatform::SetVolumeEnabled(GetNode(), false);
    time = 0;
  }
}

}  // namespace arena
