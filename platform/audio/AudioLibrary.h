#pragma once
// Every clip of the game by name, each synthesised once (AudioSynth): by a background worker
// that the AudioService starts when it opens a sound device (the music first), or on the main thread by the
// first Find of a clip the worker has not reached yet. A clip asked for with Request is
// rendered by the worker ahead of the rest (FindIfReady then gives it without waiting), so a
// source can start a long clip without holding up the frame. The first frame waits for no sound.
// Clips outlive every source that holds one.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace arena {

class AudioLibrary {
 public:
  // The clip of that name, or nullptr for an unknown name.
  static std::shared_ptr<const AudioClip> Find(const std::string& name);
  // The clip if it has been synthesised already, nullptr otherwise (never waits).
  static std::shared_ptr<const AudioClip> FindIfReady(const std::string& name);
  // Has the background worker synthesise this clip next (an unknown or ready one: nothing).
  static void Request(const std::string& name);
  static bool Has(const std::string& name);
  static const std::vector<std::string>& Names();
  // Starts synthesising every clip in the background (idempotent).
  static void Load();
  // Synthesises every clip now, on this thread (tests and tools).
  static void LoadNow();
  // Mixer side: gives every clip a chunk (device opened) or takes them back (closing).
  static void AttachChunks();
  static void ReleaseChunks();
};

}  // namespace arena
