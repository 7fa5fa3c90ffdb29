// Sources and the listener on the dummy audio driver (SDL_AUDIODRIVER=dummy): playing,
// stopping, mute and volume on the mixer's channels, the listener's master volume, what
// the mix buffer carries, and a missing device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/platform/core/TestScene.h"

namespace arena::test {
namespace {

// Loudest sample the mixer has sent to the device since the last reset.
std::atomic<int> mixPeak{0};
// Counts rendered buffers, so that MixPeakOverNextBuffers can tell fresh output from old.
std::atomic<int> mixCalls{0};
// Runs on the mixer's audio thread while the test thread reads the results, hence the atomics. The
// length is in bytes and a sample takes two, so 4096 bytes hold 2048 samples. Widening to int
// before abs keeps -32768 from overflowing.
void SDLCALL CaptureMix(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  int peak = 0;
  for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  mixPeak = std::max(mixPeak.load(), peak);
  ++mixCalls;
}

class AudioTest : public EngineTest {
 protected:
  // The master volume outlives a test, so it is set to full here and again in TearDown. The hook
  // goes in last, after the service is known to have a device; a failed assertion returns before
  // it.
  void SetUp() override {
    EngineTest::SetUp();
    AudioListener::SetVolume(1.0f);
    service = std::make_unique<AudioService>();
    engine.AddService(service.get());
    ASSERT_TRUE(service->Enabled()) << "the dummy driver should open";
    Mix_SetPostMix(CaptureMix, nullptr);
  }
  // The order matters: the hook comes off first, so no callback runs during the shutdown, and the
  // scene is emptied while the service object still exists, so sources can let go of their
  // channels.
  void TearDown() override {
    Mix_SetPostMix(nullptr, nullptr);
    engine.RemoveService(service.get());
    Scene::DestroyEverything();
    service.reset();
    AudioListener::SetVolume(1.0f);
    EngineTest::TearDown();
  }
  // Waits (real time, bounded) for the mixer to render a few buffers, returns their peak.
  int MixPeakOverNextBuffers() {
    // The peak is cleared before the count is read. The wait ends after four more buffers or 200
    // sleeps of 5 ms, about a second; if no buffer came, the result is 0, which callers can't tell
    // from silence.
    mixPeak = 0;
    const int start = mixCalls;
    for (int i = 0; i < 200 && mixCalls < start + 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return mixPeak;
  }
  // The component goes live before loop is set, so the source does not play until the test calls
  // Play or shows the node again.
  AudioSource* Source(const char* clip, bool loop = true) {
    auto* s = Node::Create("Speaker")->AddComponent<AudioSource>(clip);
    s->loop = loop;
    return s;
  }
  std::unique_ptr<AudioService> service;
};

TEST_F(AudioTest, PlayAndStop_UseAChannelAndTrackTheClipLength) {
  AudioSource* s = Source("punch", false);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  ASSERT_GE(s->Channel(), 0);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(Mix_Playing(s->Channel()));
  // The end of a clip is judged by frame time: these frames pass far faster than half a second of
  // real time, yet the source must count as finished and give up its channel.
  Frames(30, 1.0f / 60.0f);  // 0.5 s: the 0.32 s punch is over
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Channel(), -1);

  AudioSource* music = Source("menu_music");
  music->Play();
  Frames(60 * 3, 1.0f / 60.0f);
  EXPECT_TRUE(music->IsPlaying()) << "a looping source plays until stopped";
  // The channel is noted before Stop so that the mixer itself can be asked about it afterwards.
  const int channel = music->Channel();
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(Mix_Playing(channel));
}

TEST_F(AudioTest, ClipWhenReady_CountsAsPlayingAndSoundsOnceSynthesised) {
  auto* s = Node::Create("Music")->AddComponent<AudioSource>();
  s->loop = true;
  ASSERT_TRUE(s->SetClipWhenReady("menu_music"));
  s->Play();
  EXPECT_TRUE(s->IsPlaying()) << "a source waiting for its clip counts as playing";
  // The clip may have been synthesised already, for instance by an earlier test in this process,
  // so the check applies only while it is still awaited.
  if (!s->clip) {
    EXPECT_EQ(s->Channel(), -1) << "nothing sounds before the clip exists";
  }
  // A clip set by hand meanwhile wins over the awaited one.
  auto* other = Node::Create("Other")->AddComponent<AudioSource>();
  other->SetClipWhenReady("menu_music");
  other->clip = AudioLibrary::Find("punch");
  // Polls for up to 2000 x 5 ms = 10 s of real time, because the worker thread does not follow the
  // frame clock.
  for (int i = 0; i < 2000 && !AudioLibrary::FindIfReady("menu_music"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_NE(AudioLibrary::FindIfReady("menu_music"), nullptr) << "the worker synthesises a requested clip";
  // The finished clip reaches the waiting source during a frame, so one has to run before the
  // source has a clip and a channel.
  Frames(1);
  ASSERT_NE(s->clip, nullptr);
  EXPECT_EQ(s->clip->Name(), "menu_music");
  ASSERT_GE(s->Channel(), 0);
  EXPECT_TRUE(Mix_Playing(s->Channel()));
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(other->clip->Name(), "punch");
  EXPECT_FALSE(other->IsPlaying()) << "never played";
  // A refused name also clears the clip the source had.
  EXPECT_FALSE(s->SetClipWhenReady("no such clip"));
  EXPECT_EQ(s->clip, nullptr);
}

TEST_F(AudioTest, MuteAndVolume_ReachTheChannel) {
  AudioSource* s = Source("menu_music");
  s->volume = 0.5f;
  s->Play();
  const int ch = s->Channel();
  ASSERT_GE(ch, 0);
  // A volume of -1 asks the mixer without changing anything. Half of MIX_MAX_VOLUME, 128, is 64.
  EXPECT_EQ(Mix_Volume(ch, -1), 64);
  // Changes to mute and volume are carried to the channel by the next frame, so a frame runs
  // before each check.
  s->mute = true;
  Frames(1);
  EXPECT_EQ(Mix_Volume(ch, -1), 0);
  EXPECT_TRUE(s->IsPlaying()) << "a muted source keeps playing silently";
  s->mute = false;
  s->volume = 1.0f;
  Frames(1);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);
}

TEST_F(AudioTest, ListenerVolume_SetsTheMasterVolume) {
  // Takes effect without a frame: 0.25 x 128 = 32. Values above 1 are cut to 1, and NaN gives
  // silence.
  AudioListener::SetVolume(0.25f);
  EXPECT_EQ(Mix_MasterVolume(-1), 32);
  AudioListener::SetVolume(7.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  AudioListener::SetVolume(NAN);
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

TEST_F(AudioTest, MixBuffer_CarriesSoundOnlyWhenNeitherMutedNorSilenced) {
  AudioSource* s = Source("menu_music");
  s->Play();
  const int loud = MixPeakOverNextBuffers();
  // Without rendered buffers the measured peaks would mean nothing, so the test is skipped rather
  // than failed.
  if (mixCalls == 0) GTEST_SKIP() << "this audio driver renders no buffers";
  EXPECT_GT(loud, 1000);
  s->mute = true;
  Frames(1);
  MixPeakOverNextBuffers();  // let buffers mixed before the change drain
  EXPECT_EQ(MixPeakOverNextBuffers(), 0);
  s->mute = false;
  Frames(1);
  MixPeakOverNextBuffers();
  EXPECT_GT(MixPeakOverNextBuffers(), 1000);
  AudioListener::SetVolume(0.0f);
  MixPeakOverNextBuffers();
  EXPECT_EQ(MixPeakOverNextBuffers(), 0);
}

TEST_F(AudioTest, HidingOrDestroyingTheSource_StopsItsSound) {
  AudioSource* s = Source("menu_music");
  s->playOnAwake = true;
  // The node was already live when playOnAwake was set, so it is hidden and shown to bring about a
  // fresh activation.
  s->GetNode()->SetActive(false);
  s->GetNode()->SetActive(true);  // plays on becoming live
  const int ch = s->Channel();
  ASSERT_GE(ch, 0);
  s->GetNode()->SetActive(false);
  EXPECT_FALSE(Mix_Playing(ch));
  s->GetNode()->SetActive(true);
  const int again = s->Channel();
  ASSERT_GE(again, 0);
  // Destroy takes effect at the end of the frame, so the sound is checked only after one has run.
  Destroy(s->GetNode());
  Frames(1);
  EXPECT_FALSE(Mix_Playing(again));
}

TEST_F(AudioTest, UnknownClip_IsRefusedWithoutPlaying) {
  auto* s = Node::Create("Speaker")->AddComponent<AudioSource>();
  EXPECT_FALSE(s->SetClip("no_such_clip"));
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  // With an unknown name this only has to return; the source must still accept a valid clip
  // afterwards.
  s->PlayOneShot("no_such_clip");
  EXPECT_TRUE(s->SetClip("coin"));
}

// Uses no fixture, because AudioTest's SetUp insists on a working device.
TEST(AudioNoDeviceTest, MissingDevice_LogsOnceAndSourcesStillRunOnTheClock) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  int warnings = 0;
  auto previous = Log::SetSink([&](Log::Level level, const std::string& line) {
    if (level == Log::Level::Warning && line.find("audio") != std::string::npos) ++warnings;
  });
  {
    // The inner scope destroys the service and engine while the sink is still in place, so
    // warnings from their shutdown are counted too.
    Engine engine;
    AudioService service;
    engine.AddService(&service);
    EXPECT_FALSE(service.Enabled());
    auto* s = Node::Create("Speaker")->AddComponent<AudioSource>("coin");
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Channel(), -1);
    AudioListener::SetVolume(0.5f);
    // 40 frames are 0.67 s, enough for the coin clip to run out on frame time although no channel
    // was ever used.
    for (int i = 0; i < 40; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(s->IsPlaying());
    engine.RemoveService(&service);
  }
  Log::SetSink(previous);
  AudioListener::SetVolume(1.0f);
  if (saved) {
    setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace arena::test
