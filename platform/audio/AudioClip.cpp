/*
 * Holds a clip's samples and lends them to SDL_mixer while a chunk is attached.
 */
#include "platform/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include "platform/audio/AudioSynth.h"

namespace arena {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, bool loops)
    : name_(std::move(name)), samples_(std::move(samples)), loops_(loops) {}

AudioClip::~AudioClip() { ReleaseChunk(); }

float AudioClip::Seconds() const {
  // Two samples make one stereo frame, hence the halving.
  return static_cast<float>(samples_.size() / 2) / static_cast<float>(AudioSynth::kSampleRate);
}

void AudioClip::AttachChunk() {
  // Repeat calls keep the existing chunk; an empty clip gets none.
  if (chunk_ || samples_.empty()) return;
  // The chunk points into samples_ (not copied); the device was opened in this format.
  chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_.data()),
                             static_cast<Uint32>(samples_.size() * sizeof(int16_t)));
}

void AudioClip::ReleaseChunk() {
  if (!chunk_) return;
  // Frees the chunk only; samples_ keeps its buffer, so the clip can be attached again.
  Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

}  // namespace arena
