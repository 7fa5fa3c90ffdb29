/*
 * Keeps the master volume as one value for the process and passes each change to the current
 * AudioService, if any.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioService.h"

namespace arena {

namespace {
float volume = 1.0f;
}

void AudioListener::SetVolume(float v) {
  volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  if (AudioService* s = AudioService::Current()) s->ApplyListenerVolume();
}

float AudioListener::Volume() { return volume; }

}  // namespace arena
