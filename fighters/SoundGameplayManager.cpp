/*
 * Each sound is a scene template, and playing it means instantiating that template at the origin.
 * The named methods choose a template or a pool and end in Play; the instance registered at
 * creation is how callers reach them.
 */
#include "fighters/SoundGameplayManager.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace arena {

void SoundGameplayManager::OnCreate() { RegisterInstance(); }

void SoundGameplayManager::OnDestroy() { UnregisterInstance(); }

Node* SoundGameplayManager::Play(const std::string& templateName) {
  // An unset or unknown template name is silent and returns null, so a scene may leave sounds out.
  if (templateName.empty() || !Scene::HasTemplate(templateName)) return nullptr;
  return Scene::Instantiate(templateName, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}

// Cycles through the pool in order, with last kept by the caller: in a pool of 3, last 1 plays
// index 2, and last 2 wraps to 0.
void SoundGameplayManager::PlayNext(const std::vector<std::string>& pool, int& last) {
  if (pool.empty()) return;
  int next = last + 1;
  if (next >= static_cast<int>(pool.size())) next = 0;
  last = next;
  Play(pool[static_cast<size_t>(next)]);
}

void SoundGameplayManager::PlayWhooshSound() { PlayNext(listWhooshSound, idWhooshSound); }
void SoundGameplayManager::PlayPunchSound() { PlayNext(listPunchSound, idPunchSound); }
void SoundGameplayManager::PlayJumpSound(int id) { Play(id == 0 ? startJumpSound : endJumpSound); }
void SoundGameplayManager::PlayTeleportSound() { Play(teleportSound); }
void SoundGameplayManager::PlayMagicWhooshSound() { Play(magicWhooshSound); }
void SoundGameplayManager::PlayActiveSkillSound() { Play(activeSkillSound); }
void SoundGameplayManager::PlayExplosionSound(int id) { Play(id == 0 ? explosionSound1 : explosionSound2); }
void SoundGameplayManager::PlayArcaneSound() { Play(arcaneSound); }
void SoundGameplayManager::PlayDeathSound() { Play(deathSound); }
void SoundGameplayManager::PlayShieldSound() { Play(shieldSound); }
void SoundGameplayManager::PlayZombieSound() { Play(zombieSound); }
void SoundGameplayManager::PlayBossSound() { Play(bossSound); }

}  // namespace arena
