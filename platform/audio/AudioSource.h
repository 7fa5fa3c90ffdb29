#pragma once
// Plays a clip on its node: Play, Stop, whether it is playing, mute, volume, loop.
// Playing is tracked on the game's unscaled clock (a clip plays for its length; a
// looping one until stopped), so it holds the same with or without a sound device.
// The effective loudness is volume x (mute ? 0 : 1) x the listener's volume; changes
// to volume and mute apply to a sound already playing at the end of the frame.
// Hiding or destroying the source stops its sound.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace arena {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(const std::string& clipName, bool playOnAwake = false);
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // [0, 1]
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // play each time it becomes live

  // Sets the clip by name; an unknown name is logged, clears the clip and returns false.
  bool SetClip(const std::string& name);
  // Like SetClip, without waiting for the clip to be synthesised (a long piece of music):
  // until it is ready the source has no clip, and a Play in the meantime counts as playing
  // and starts the sound in the first frame after the clip is ready. Setting `clip` by
  // hand or SetClip drops the wait.
  bool SetClipWhenReady(const std::string& name);
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Plays another clip once over whatever this source plays (not tracked by IsPlaying,
  // not stopped by Stop); silent while muted.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);

  // Mixer channel of the current sound (-1: none, e.g. without a device).
  int Channel() const { return channel_; }
  float EffectiveVolume() const;  // volume x mute, before the listener's volume

  // Engine side: the AudioService syncs live sources once per frame.
  void Sync();
  static std::vector<AudioSource*> LiveSources();

  std::string TypeName() const override { return "AudioSource"; }
  std::string DumpState() const override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  int channel_ = -1;
  bool playing_ = false;
  double startedAt_ = 0.0;
  float length_ = 0.0f;
  std::shared_ptr<const AudioClip> playingClip_;  // kept alive while its channel plays
  std::string awaitedClip_;  // being synthesised for SetClipWhenReady ("" when none)
  bool startWhenReady_ = false;  // played while the awaited clip was not ready
  void TakeAwaitedClip();
};

}  // namespace arena
