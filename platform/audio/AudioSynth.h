#pragma once
// The game's sounds, synthesised at start-up instead of loaded from files: envelopes,
// filtered noise, pitch sweeps and simple FM, rendered to interleaved stereo floats in
// [-1, 1]. Synthesis uses its own fixed-seed noise, so every run makes the same sounds
// and the game's random stream is not touched.
//
//   click_positive  bright two-note blip (buttons)       click_negative  low falling buzz
//   whoosh          swept noise (swings)                  punch           thump and crack
//   jump_start      rising spring                         landing         soft thud
//   teleport        FM shimmer sweeping up                magic_whoosh    swept noise with sparkle
//   skill           rising power chord                    explosion1/2    boom / crunchy double blast
//   arcane          slow bell chord with vibrato          coin            two-note chime
//   gun_hit         metallic ping                         menu_music      a seamless 4-bar loop
//   whoosh2/3       shorter and longer swings             shield          rising shimmer into a hum
//   death           a falling last breath                 zombie_groan    a low moan
//   boss_roar       a deep rough roar                     win_sting       rising major arpeggio
//   lose_sting      slow falling minor arpeggio
#include <string>
#include <vector>

namespace arena {

class AudioSynth {
 public:
  static constexpr int kSampleRate = 44100;
  // Names of every clip, in a stable order.
  static const std::vector<std::string>& ClipNames();
  // Renders a clip as interleaved stereo samples at kSampleRate; empty for an unknown name.
  static std::vector<float> Render(const std::string& name);
  // Whether the clip is meant to loop (music).
  static bool Loops(const std::string& name);
};

}  // namespace arena
