#pragma once
// The application-wide player of interface sounds. Created in the menu scene, it lives
// across every later scene load; a second copy made when the menu is entered again
// removes itself at once (the survivor keeps its audio source).
//
// Clicks play on the manager's own source; the jump, gun-hit and coin sounds and the win
// and loss stings of the result screens are copies of sound templates (objects that play
// their clip when created), made at the origin, muted when the manager's source is muted,
// and removed one second later (the stings after their own length). Everything stays
// under the listener's volume, which the settings panel sets (0 while the sound is off).
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace arena {

class AudioSource;
class Node;

class SoundManager : public Component, public SceneSingleton<SoundManager> {
 public:
  static constexpr float kSoundObjectSeconds = 1.0f;
  static constexpr float kStingSeconds = 3.0f;

  Ref<AudioSource> audioSource;  // found on the node at creation when not set
  std::shared_ptr<const AudioClip> clickRight, clickWrong;
  // Sound templates (names registered with the scene); an empty name plays nothing.
  std::string soundJump, soundGunHit, soundCoin, soundWin, soundLose;

  // The positive click that nearly every button plays, and the negative one.
  void PlayClickRight();
  void PlayClickWrong();
  void PlaySoundJump();
  void PlaySoundGunHit();
  void PlaySoundCoin();
  // The stings of the result screens: a won and a lost match.
  void PlaySoundWin();
  void PlaySoundLose();
  void Mute();
  void Normal();
  bool IsMuted() const;

  // Counts of what was asked to play (shown by the tree dump; tests).
  int clicksPlayed = 0;
  int soundObjectsPlayed = 0;

  std::string TypeName() const override { return "SoundManager"; }
  std::string DumpState() const override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void PlayClip(const std::shared_ptr<const AudioClip>& clip);
  Node* PlaySoundObject(const std::string& templateName, float seconds);
};

// Plays the positive click when the sound manager exists.
void PlayClick();
// Plays the negative click when the sound manager exists.
void PlayClickWrong();

}  // namespace arena
