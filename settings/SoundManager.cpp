#include "settings/SoundManager.h"

#include "platform/core/Node.h"

namespace arena {

void SoundManager::OnCreate() {
  if (Instance && Instance != this) {
    Destroy(GetNode());
    return;
  }
  Instance = this;
  GetNode()->SetPersistent(true);
}

void SoundManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayClickRight() { ++clicksPlayed; }
void SoundManager::PlayClickWrong() { ++clicksPlayed; }

void PlayClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayClickRight();
}

}  // namespace arena
