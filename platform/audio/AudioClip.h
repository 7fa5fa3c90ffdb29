#pragma once
// A sound ready to play: interleaved 16-bit stereo samples at AudioSynth::kSampleRate,
// and the mixer's chunk over them while an audio device is open. Clips are owned by the
// AudioLibrary and shared by sources (std::shared_ptr<const AudioClip>).
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace arena {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, bool loops);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  float Seconds() const;
  bool Loops() const { return loops_; }  // made to loop (music)
  const std::vector<int16_t>& Samples() const { return samples_; }

  // Mixer side (AudioService): the chunk exists only while a device is open.
  Mix_Chunk* Chunk() const { return chunk_; }
  void AttachChunk();
  void ReleaseChunk();

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  bool loops_;
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace arena
