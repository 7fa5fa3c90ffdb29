#pragma once
// The application-wide player of interface sounds. Created in the menu scene, it lives
// across every later scene load; a second copy made when the menu is entered again
// removes itself at once.
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace arena {

class SoundManager : public Component, public SceneSingleton<SoundManager> {
 public:

  // The positive click that nearly every button plays, and the negative one.
  void PlayClickRight();
  void PlayClickWrong();
  int clicksPlayed = 0;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

// Plays the positive click when the sound manager exists.
void PlayClick();

}  // namespace arena
