#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/AudioSynth.h"

namespace arena {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Clips() {
  static std::map<std::string, std::shared_ptr<AudioClip>> clips;
  return clips;
}

std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}
}  // namespace

void AudioLibrary::Load() {
  auto& clips = Clips();
  if (!clips.empty()) return;
  for (const std::string& name : AudioSynth::ClipNames())
    clips[name] = std::make_shared<AudioClip>(name, ToPcm(AudioSynth::Render(name)), AudioSynth::Loops(name));
}

std::shared_ptr<const AudioClip> AudioLibrary::Find(const std::string& name) {
  Load();
  auto it = Clips().find(name);
  return it == Clips().end() ? nullptr : it->second;
}

const std::vector<std::string>& AudioLibrary::Names() { return AudioSynth::ClipNames(); }

void AudioLibrary::AttachChunks() {
  Load();
  for (auto& [name, clip] : Clips()) clip->AttachChunk();
}

void AudioLibrary::ReleaseChunks() {
  for (auto& [name, clip] : Clips()) clip->ReleaseChunk();
}

}  // namespace arena
