#pragma once
// The audio device and mixer (SDL2_mixer), for the whole run. At start-up it opens the
// default device in 16-bit stereo at AudioSynth::kSampleRate and synthesises every clip;
// without a device (none present, or SDL_AUDIODRIVER names none that works) it logs one
// line and the game goes on silently: sources still play on the clock, nothing is heard.
// Once per frame, after the per-frame steps and the animation events, it applies each
// playing source's volume and mute to its channel and frees finished channels.
#include "platform/core/EngineService.h"

namespace arena {

class AudioClip;

class AudioService : public EngineService {
 public:
  static constexpr int kChannels = 32;

  // openDevice false (headless runs): no device is tried, sound is off without a warning.
  explicit AudioService(bool openDevice = true);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // The service of this run (nullptr before one is made or after it is gone).
  static AudioService* Current();
  // A device is open and sound is heard.
  bool Enabled() const { return enabled_; }

  const char* ServiceName() const override { return "audio"; }
  int Priority() const override { return 10; }
  void AfterUpdate(float deltaTime) override;
  void ApplicationPause(bool paused) override;

  // --- used by AudioSource and AudioListener ---
  // Starts a clip on a free channel at a volume in [0, 1]; -1 without a device or channel.
  int Start(const AudioClip& clip, bool loop, float volume);
  // Stops a channel if it still plays that clip.
  void Halt(int channel, const AudioClip& clip);
  void SetVolume(int channel, float volume);
  bool ChannelPlays(int channel, const AudioClip& clip) const;
  void ApplyListenerVolume();

 private:
  bool enabled_ = false;
};

}  // namespace arena
