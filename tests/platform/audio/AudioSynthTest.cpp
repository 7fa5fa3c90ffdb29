// The synthesised clips: every name exists, has sound in it, stays in range, and the
// music loops without a jump at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSynth.h"

namespace arena {
namespace {

TEST(AudioSynthTest, EveryGameClipIsThereAudibleAndInRange) {
  const std::vector<std::string> wanted = {
      "click_positive", "click_negative", "whoosh",     "punch",      "jump_start", "landing",
      "teleport",       "magic_whoosh",   "skill",      "explosion1", "explosion2", "arcane",
      "coin",           "gun_hit",        "menu_music", "whoosh2",    "whoosh3",    "shield",
      "death",          "zombie_groan",   "boss_roar",  "win_sting",  "lose_sting"};
  for (const std::string& name : wanted) {
    auto clip = AudioLibrary::Find(name);
    ASSERT_NE(clip, nullptr) << name;
    const auto& s = clip->Samples();
    ASSERT_EQ(s.size() % 2, 0u) << name;
    EXPECT_GT(clip->Seconds(), 0.1f) << name;
    EXPECT_LT(clip->Seconds(), name == "menu_music" ? 20.0f : 2.0f) << name;
    int peak = 0;
    double energy = 0;
    for (int16_t v : s) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      energy += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(energy / static_cast<double>(s.size())) / 32767.0;
    EXPECT_GT(peak, 12000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_GT(rms, 0.02) << name << " is mostly silence";
    if (!clip->Loops()) {
      // One-shots end in silence (no click when they stop).
      EXPECT_LT(std::abs(static_cast<int>(s[s.size() - 2])), 200) << name;
    }
  }
  EXPECT_EQ(AudioLibrary::Find("nope"), nullptr);
  EXPECT_TRUE(AudioSynth::Loops("menu_music"));
}

TEST(AudioSynthTest, MusicLoopHasNoJumpAtTheSeam) {
  auto clip = AudioLibrary::Find("menu_music");
  ASSERT_NE(clip, nullptr);
  const auto& s = clip->Samples();
  // The step across the seam is no larger than the largest step inside the loop.
  int largest = 0;
  for (size_t i = 2; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 2]));
  EXPECT_LE(std::abs(s[0] - s[s.size() - 2]), largest);
  EXPECT_LE(std::abs(s[1] - s[s.size() - 1]), largest);
}

TEST(AudioSynthTest, RenderingIsTheSameEveryTime) {
  EXPECT_EQ(AudioSynth::Render("punch"), AudioSynth::Render("punch"));
  EXPECT_TRUE(AudioSynth::Render("nope").empty());
}

}  // namespace
}  // namespace arena
