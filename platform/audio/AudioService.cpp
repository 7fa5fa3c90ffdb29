/*
 * Opens the sound device through SDL2_mixer and plays clips on its channels. The constructor
 * registers the service in the current world, starts synthesis, opens the device and attaches the
 * chunks; enabled_ turns true only after that, and the calls into the mixer check it first. Each
 * frame AfterUpdate has the live sources sync their channels, and the destructor takes the set-up
 * down again.
 */
#include "platform/audio/AudioService.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace arena {

namespace {
// Maps [0, 1] onto SDL_mixer's 0 to 128: 0.5 gives 64.
int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioService::AudioService(bool openDevice) {
  World::Current().Set<AudioService>(this);
  if (!openDevice) return;  // no mixing: each clip is synthesised when something first asks for it
  AudioLibrary::Load();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(Str("audio: no sound device (", SDL_GetError(), "): the game runs without sound"));
    return;
  }
  // No format changes allowed: SDL converts, so the synthesised clips play as they are.
  if (Mix_OpenAudioDevice(AudioSynth::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log::Warning(Str("audio: no sound device (", Mix_GetError(), "): the game runs without sound"));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  AudioLibrary::AttachChunks();
  enabled_ = true;
  ApplyListenerVolume();
}

AudioService::~AudioService() {
  if (enabled_) {
    // Order matters: the channels stop before their chunks are released, and the chunks go before
    // the mixer closes.
    Mix_HaltChannel(-1);
    AudioLibrary::ReleaseChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  World::ClearEverywhere<AudioService>(this);
}

AudioService* AudioService::Current() { return World::Current().Find<AudioService>(); }

void AudioService::AfterUpdate(float /*deltaTime*/) {
  std::vector<Ref<AudioSource>> sources;
  for (AudioSource* s : AudioSource::LiveSources()) sources.emplace_back(s);
  for (const auto& ref : sources)
    if (AudioSource* s = ref.Get()) s->Sync();
}

void AudioService::ApplicationPause(bool paused) {
  if (!enabled_) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

int AudioService::Start(const AudioClip& clip, bool loop, float volume) {
  if (!enabled_ || !clip.Chunk()) return -1;
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0) return -1;  // every channel busy: this sound is dropped
  // The volume is set before the sound starts, so its first samples are not too loud.
  Mix_Volume(channel, MixerVolume(volume));
  return Mix_PlayChannel(channel, clip.Chunk(), loop ? -1 : 0);
}

// A channel number outlives its sound: once the sound ends, the mixer can give the channel to
// another one. Comparing the chunk too keeps a source from halting a different clip.
bool AudioService::ChannelPlays(int channel, const AudioClip& clip) const {
  return enabled_ && channel >= 0 && channel < kChannels && clip.Chunk() && Mix_Playing(channel) &&
         Mix_GetChunk(channel) == clip.Chunk();
}

void AudioService::Halt(int channel, const AudioClip& clip) {
  if (ChannelPlays(channel, clip)) Mix_HaltChannel(channel);
}

void AudioService::SetVolume(int channel, float volume) {
  // A source without a channel passes -1, which Mix_Volume takes as all channels; the range check
  // keeps that from changing every sound.
  if (enabled_ && channel >= 0 && channel < kChannels) Mix_Volume(channel, MixerVolume(volume));
}

void AudioService::ApplyListenerVolume() {
  if (enabled_) Mix_MasterVolume(MixerVolume(AudioListener::Volume()));
}

}  // namespace arena
