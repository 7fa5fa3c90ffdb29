#include "settings/SoundManager.h"

#include "platform/core/Node.h"

namespace arena {

void SoundManager::OnCreate() {
  if (!RegisterFirstInstance()) {
    Destroy(GetNode());
    return;
  }
  GetNode()->SetPersistent(true);
}

void SoundManager::OnDestroy() {
  UnregisterInstance();
}

void SoundManager::PlayClickRight() { ++clicksPlayed; }
void SoundManager::PlayClickWrong() { ++clicksPlayed; }

void PlayClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayClickRight();
}

}  // namespace arena
