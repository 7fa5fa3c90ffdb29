/*
 * Tracks by the clock what each source plays and mirrors it on a mixer channel when one is free.
 * Activation puts a source on its world's live list; deactivation or destruction takes it off and
 * stops it. AudioService syncs the listed sources each frame, which picks up an awaited clip, ends
 * a sound that has run its length and passes on the volume.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace arena {

namespace {
// The live ones of the current world (each game client has its own).
struct LiveAudioSources {
  std::vector<AudioSource*> list;
};
std::vector<AudioSource*>& Live() { return World::Current().State<LiveAudioSources>().list; }
void Unregister(AudioSource* s) {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), s), live.end());
}
}  // namespace

AudioSource::AudioSource(const std::string& clipName, bool playOnAwake) : playOnAwake(playOnAwake) {
  SetClip(clipName);
}

AudioSource::~AudioSource() {
  Unregister(this);
  Stop();
}

bool AudioSource::SetClip(const std::string& name) {
  awaitedClip_.clear();
  startWhenReady_ = false;
  clip = AudioLibrary::Find(name);
  if (!clip) Log::Warning(Str("audio: no clip named '", name, "'"));
  return clip != nullptr;
}

bool AudioSource::SetClipWhenReady(const std::string& name) {
  if (!AudioLibrary::Has(name)) return SetClip(name);
  clip = AudioLibrary::FindIfReady(name);
  awaitedClip_ = clip ? "" : name;
  startWhenReady_ = false;
  if (!clip) AudioLibrary::Request(name);
  return true;
}

void AudioSource::TakeAwaitedClip() {
  if (awaitedClip_.empty()) return;
  if (clip) {  // set by hand meanwhile: that one stays
    awaitedClip_.clear();
    startWhenReady_ = false;
    return;
  }
  clip = AudioLibrary::FindIfReady(awaitedClip_);
  if (!clip) return;
  awaitedClip_.clear();
  const bool start = startWhenReady_ && playing_;
  startWhenReady_ = false;
  // Play starts over, so the real start time and length replace those of the wait and the clip is
  // heard from its beginning.
  if (start) Play();
}

float AudioSource::EffectiveVolume() const {
  return mute ? 0.0f : (std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}

void AudioSource::Play() {
  Stop();
  if (!clip && !awaitedClip_.empty()) clip = AudioLibrary::FindIfReady(awaitedClip_);
  if (clip) awaitedClip_.clear();
  if (!clip && !awaitedClip_.empty()) {  // sounds once the clip is ready
    playing_ = true;
    startWhenReady_ = true;
    startedAt_ = Time::UnscaledTime();
    // With no end known yet, an infinite length keeps IsPlaying true, so Sync does not stop the
    // source while it waits.
    length_ = std::numeric_limits<float>::infinity();
    return;
  }
  if (!clip) return;
  playing_ = true;
  startedAt_ = Time::UnscaledTime();
  length_ = clip->Seconds();
  // A second reference, because `clip` is public and can change while this sound goes on; Stop
  // needs the clip that was started to check the channel.
  playingClip_ = clip;
  // Without a service, device or free channel, channel_ is -1 and the source still plays on the
  // clock.
  if (AudioService* s = AudioService::Current()) channel_ = s->Start(*clip, loop, EffectiveVolume());
}

void AudioSource::Stop() {
  if (channel_ >= 0 && playingClip_)
    if (AudioService* s = AudioService::Current()) s->Halt(channel_, *playingClip_);
  channel_ = -1;
  playing_ = false;
  startWhenReady_ = false;
  playingClip_.reset();
}

bool AudioSource::IsPlaying() const {
  return playing_ && (loop || Time::UnscaledTime() - startedAt_ < static_cast<double>(length_));
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  // Find synthesises the clip on this thread if it is not ready, so the first use of a long one
  // takes time.
  auto shot = AudioLibrary::Find(clipName);
  if (!shot) {
    Log::Warning(Str("audio: no clip named '", clipName, "'"));
    return;
  }
  if (mute) return;
  // The channel is not kept, so the volume is fixed at the start: later changes to volume or mute
  // do not reach this sound.
  if (AudioService* s = AudioService::Current())
    s->Start(*shot, false, EffectiveVolume() * std::clamp(std::isfinite(volumeScale) ? volumeScale : 0.0f, 0.0f, 1.0f));
}

void AudioSource::Sync() {
  TakeAwaitedClip();
  if (!playing_) return;
  if (!IsPlaying()) {
    Stop();
    return;
  }
  if (AudioService* s = AudioService::Current()) s->SetVolume(channel_, EffectiveVolume());
}

// Only those of the current world: each game client of a process runs its own.
std::vector<AudioSource*> AudioSource::LiveSources() {
  std::vector<AudioSource*> out;
  for (AudioSource* o : Live())
    if (o->OwnerWorld() == &World::Current()) out.push_back(o);
  return out;
}

void AudioSource::OnActivate() {
  Live().push_back(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDeactivate() {
  Unregister(this);
  Stop();
}

std::string AudioSource::DumpState() const {
  return Str(clip ? clip->Name() : "-", IsPlaying() ? " playing" : "", mute ? " muted" : "");
}

}  // namespace arena
