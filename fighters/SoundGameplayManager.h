#pragma once
// The short combat sounds of a gameplay scene: swings and punches in rotation, jump take-off
// and landing, teleport, magic whoosh, skill activation, two explosions and an arcane
// sound. Each cue is a sound template (an object that plays its clip when created and
// removes itself); playing a cue makes a fresh copy at the world origin with no rotation,
// so cues are not positioned at the fighter. Animation events of the fighters and enemies
// call the cues (SoundCues binds them).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace arena {

class Node;

class SoundGameplayManager : public Component, public SceneSingleton<SoundGameplayManager> {
 public:
  std::vector<std::string> listWhooshSound;  // template names, used in rotation
  std::vector<std::string> listPunchSound;
  int idWhooshSound = -1;  // index of the entry last played
  int idPunchSound = -1;
  std::string startJumpSound, endJumpSound;
  std::string teleportSound, magicWhooshSound, activeSkillSound, arcaneSound;
  std::string explosionSound1, explosionSound2;
  // Further cues of the fights: a fighter's death, the shield, a zombie's moan, a boss's roar.
  std::string deathSound, shieldSound, zombieSound, bossSound;

  void PlayWhooshSound();
  void PlayPunchSound();
  void PlayJumpSound(int id);
  void PlayTeleportSound();
  void PlayMagicWhooshSound();
  void PlayActiveSkillSound();
  void PlayExplosionSound(int id);
  void PlayArcaneSound();
  void PlayDeathSound();
  void PlayShieldSound();
  void PlayZombieSound();
  void PlayBossSound();

  std::string TypeName() const override { return "SoundGameplayManager"; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static void PlayNext(const std::vector<std::string>& pool, int& last);
  static Node* Play(const std::string& templateName);
};

}  // namespace arena
