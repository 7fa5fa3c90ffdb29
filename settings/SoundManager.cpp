/*
 * Sounds take two routes. Clicks swap the clip on the manager's own source and restart it, while
 * effects and stings instantiate a template and schedule its removal. The mute state lives only in
 * that source's mute flag, which IsMuted reads and each new sound object takes over once.
 */
#include "settings/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace arena {

void SoundManager::OnCreate() {
  // A later manager must leave before SetPersistent, or the duplicate would be marked to outlive
  // its scene as well.
  if (!RegisterFirstInstance()) {
    Destroy(GetNode());
    return;
  }
  GetNode()->SetPersistent(true);
  if (!audioSource) audioSource = GetNode()->GetComponent<AudioSource>();
}

void SoundManager::OnDestroy() { UnregisterInstance(); }

void SoundManager::PlayClip(const std::shared_ptr<const AudioClip>& clip) {
  // Counted before the source check, so a click with no source to play it still counts;
  // PlaySoundObject counts only copies really made.
  ++clicksPlayed;
  AudioSource* source = audioSource.Get();
  if (!source) return;
  source->clip = clip;
  source->Play();
}

void SoundManager::PlayClickRight() { PlayClip(clickRight); }
void SoundManager::PlayClickWrong() { PlayClip(clickWrong); }

Node* SoundManager::PlaySoundObject(const std::string& templateName, float seconds) {
  if (templateName.empty() || !Scene::HasTemplate(templateName)) return nullptr;
  Node* copy = Scene::Instantiate(templateName, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  if (!copy) return nullptr;
  ++soundObjectsPlayed;
  // The flag is passed on only here, so a later Mute() or Normal() does not reach copies already
  // playing.
  if (IsMuted())
    if (auto* source = copy->GetComponentInChildren<AudioSource>(true)) source->mute = true;
  Destroy(copy, seconds);
  return copy;
}

void SoundManager::PlaySoundJump() { PlaySoundObject(soundJump, kSoundObjectSeconds); }
void SoundManager::PlaySoundGunHit() { PlaySoundObject(soundGunHit, kSoundObjectSeconds); }
void SoundManager::PlaySoundCoin() { PlaySoundObject(soundCoin, kSoundObjectSeconds); }
void SoundManager::PlaySoundWin() { PlaySoundObject(soundWin, kStingSeconds); }
void SoundManager::PlaySoundLose() { PlaySoundObject(soundLose, kStingSeconds); }

void SoundManager::Mute() {
  if (AudioSource* source = audioSource.Get()) source->mute = true;
}

void SoundManager::Normal() {
  if (AudioSource* source = audioSource.Get()) source->mute = false;
}

bool SoundManager::IsMuted() const {
  const AudioSource* source = audioSource.Get();
  // No source reads as not muted.
  return source && source->mute;
}

std::string SoundManager::DumpState() const {
  return "clicks=" + std::to_string(clicksPlayed) + " sounds=" + std::to_string(soundObjectsPlayed) +
         (IsMuted() ? " muted" : "");
}

void PlayClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayClickRight();
}

void PlayClickWrong() {
  if (SoundManager::Instance) SoundManager::Instance->PlayClickWrong();
}

}  // namespace arena
