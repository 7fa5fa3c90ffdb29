#pragma once
// Every clip of the game by name, synthesised once (AudioSynth) the first time any clip
// is asked for; the AudioService asks at start-up so the work is done before the first
// frame. Clips outlive every source that holds one.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace arena {

class AudioLibrary {
 public:
  // The clip of that name, or nullptr for an unknown name.
  static std::shared_ptr<const AudioClip> Find(const std::string& name);
  static const std::vector<std::string>& Names();
  // Synthesises every clip now (idempotent).
  static void Load();
  // Mixer side: gives every clip a chunk (device opened) or takes them back (closing).
  static void AttachChunks();
  static void ReleaseChunks();
};

}  // namespace arena
