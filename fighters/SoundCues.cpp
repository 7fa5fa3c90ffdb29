/*
 * At start, handlers keyed to this component are registered on the node's Animator, and the
 * animation's events then call them to play sounds, some chosen by voice. The shield has no event
 * here, so OnUpdate polls the fighter's flag instead. Without a sound manager each cue is silently
 * skipped.
 */
#include "fighters/SoundCues.h"

#include "fighters/Player.h"
#include "fighters/SoundGameplayManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"

namespace arena {
namespace {
SoundGameplayManager* Sounds() { return SoundGameplayManager::Instance; }
}  // namespace

void SoundCues::OnStart() {
  Animator* a = GetNode()->GetComponent<Animator>();
  animator_ = a;
  if (a) {
    // The manager is looked up when the event fires, not when the handler is registered, so the
    // cue does not hold a pointer that could go stale.
    auto cue = [](void (SoundGameplayManager::*play)()) {
      return std::function<void()>([play] {
        if (SoundGameplayManager* s = Sounds()) (s->*play)();
      });
    };
    a->RegisterHandler("SoundSwing", this, cue(&SoundGameplayManager::PlayWhooshSound));
    a->RegisterHandler("SoundHit", this, cue(&SoundGameplayManager::PlayPunchSound));
    a->RegisterHandler("SoundMagic", this, cue(&SoundGameplayManager::PlayMagicWhooshSound));
    a->RegisterHandler("SoundSkill", this, std::function<void()>([this] { Skill(); }));
    a->RegisterHandler("SoundDeath", this, std::function<void()>([this] { Death(); }));
    a->RegisterHandler("SoundJump", this, Animator::Handler([](const AnimationEvent& e) {
                         if (SoundGameplayManager* s = Sounds()) s->PlayJumpSound(e.intParameter);
                       }));
  }
  if (voice == Voice::Boss)
    if (SoundGameplayManager* s = Sounds()) s->PlayBossSound();
}

void SoundCues::OnDestroy() {
  // Some handlers capture this, so they must be removed before the component goes away.
  if (Animator* a = animator_.Get()) a->UnregisterHandlers(this);
}

void SoundCues::OnUpdate() {
  // The shield cue is a fighter's: found once (a zombie or a boss has none to look for).
  if (!player_ && voice == Voice::Fighter) player_ = GetNode()->GetComponent<Player>();
  const Player* player = player_.Get();
  if (!player) return;
  const bool up = player->isDefenseEffect;
  // Sounds on the change from down to up; a shield that stays up for many updates is heard once.
  if (up && !shieldWasUp_)
    if (SoundGameplayManager* s = Sounds()) s->PlayShieldSound();
  shieldWasUp_ = up;
}

void SoundCues::Skill() {
  SoundGameplayManager* s = Sounds();
  if (!s) return;
  switch (voice) {
    case Voice::Fighter: s->PlayActiveSkillSound(); break;
    case Voice::Boss: s->PlayArcaneSound(); break;
    case Voice::Zombie: s->PlayWhooshSound(); break;
  }
}

void SoundCues::Death() {
  SoundGameplayManager* s = Sounds();
  if (!s) return;
  switch (voice) {
    case Voice::Fighter: s->PlayDeathSound(); break;
    case Voice::Zombie: s->PlayZombieSound(); break;
    case Voice::Boss:
      s->PlayBossSound();
      // Any id other than 0 selects explosionSound2; it is started right after the roar, without
      // waiting for it.
      s->PlayExplosionSound(1);
      break;
  }
}

}  // namespace arena
