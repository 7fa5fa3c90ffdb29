#pragma once
// The one listener of the game: a global volume over every sound (the master volume of
// the settings panel). 0 silences everything, 1 is full volume.
namespace arena {

class AudioListener {
 public:
  // Clamped to [0, 1]; a value that is not a number counts as 0.
  static void SetVolume(float volume);
  static float Volume();
};

}  // namespace arena
