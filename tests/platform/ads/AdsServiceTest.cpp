// The simulated ads service: loads that fill or fail by its settings, the full-screen video
// with its close button, the suspended scene behind it, and events only at frame start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace arena::test {
namespace {

// Counts the scene's frame work and the application's pauses.
class Pulse : public Component {
 public:
  int updates = 0;
  int routineTicks = 0;
  // Each notification is kept in order, so a test comparing the whole list also catches a
  // duplicate or a missing resume.
  std::vector<bool> pauses;

 protected:
  void OnStart() override { StartRoutine(Tick()); }
  void OnUpdate() override { ++updates; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

 private:
  // The wait comes before the count, so a tick is counted only when the engine resumes the routine
  // in a later frame. Without the wait the endless loop would never hand control back.
  Routine Tick() {
    for (;;) {
      co_await WaitFrame();
      ++routineTicks;
    }
  }
};

// Runs the service inside a real engine at 60 frames per second. All event kinds go into one list,
// so the tests check their order as well as their number.
struct AdsServiceTest : ::testing::Test {
  Engine engine;
  AdsService service;
  std::vector<std::string> events;

  void SetUp() override { engine.AddService(&service); }
  // The scene goes first, while the service is still registered with the engine.
  void TearDown() override {
    Scene::DestroyEverything();
    engine.RemoveService(&service);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  // Adding 0.5 rounds to the nearest whole frame: 0.45 s gives 27 frames and 0.1 s gives 6.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Call it before LoadAd so that no event is missed. The handlers capture the fixture, which
  // outlives the videos made in a test body.
  void Record(RewardedVideo& v) {
    v.onAdLoaded.Subscribe([this] { events.push_back("loaded"); });
    v.onAdFailedToLoad.Subscribe(
        [this](AdError e, const std::string&) { events.push_back(std::string("failed: ") + AdErrorName(e)); });
    v.onAdOpening.Subscribe([this] { events.push_back("opening"); });
    v.onUserEarnedReward.Subscribe([this](const AdReward&) { events.push_back("earned"); });
    v.onAdClosed.Subscribe([this] { events.push_back("closed"); });
  }
  static Node* Find(const char* path) { return Scene::Find(path); }
  // False for a missing node as well as for a hidden one, so a false result does not tell the two
  // apart.
  static bool Shown(const char* path) {
    Node* n = Find(path);
    return n && n->ActiveInHierarchy();
  }
};

TEST_F(AdsServiceTest, Load_FillsOrFailsAfterTheDelayBySettings) {
  struct Case {
    float fill;
    bool offline;
    const char* unit;
    const char* outcome;
  };
  const Case cases[] = {
      {1.0f, false, "unit", "loaded"},
      {0.0f, false, "unit", "failed: no fill"},
      {1.0f, true, "unit", "failed: network error"},
  };
  // Each pass applies its settings before it makes and loads a new video, so no load carries over
  // from the case before.
  for (const Case& c : cases) {
    AdsSettings s;
    s.fillRate = c.fill;
    s.offline = c.offline;
    s.loadDelay = 0.5f;
    service.SetSettings(s);
    events.clear();
    RewardedVideo video(c.unit);
    Record(video);
    video.LoadAd(AdRequest().AddKeyword("Game"));
    EXPECT_TRUE(events.empty()) << "nothing is raised inside LoadAd";
    // 27 frames end 0.05 s short of the 0.5 s delay; the 6 frames after them carry the load past
    // it.
    Seconds(0.45f);
    EXPECT_TRUE(events.empty()) << c.outcome;
    Seconds(0.1f);
    EXPECT_EQ(events, std::vector<std::string>{c.outcome});
    EXPECT_EQ(video.IsLoaded(), std::string(c.outcome) == "loaded");
  }
  // An empty ad-unit id is refused at the next frame, without waiting for the network.
  events.clear();
  // The settings of the last case still hold: offline with a 0.5 s delay. An answer within two
  // frames that is not a network error shows that the id is checked before either setting counts.
  RewardedVideo nameless("");
  Record(nameless);
  nameless.LoadAd({});
  Frames(2);
  EXPECT_EQ(events, std::vector<std::string>{"failed: invalid request"});
}

TEST_F(AdsServiceTest, PartialFillRate_FillsAboutThatShareOfLoads) {
  AdsSettings s;
  s.fillRate = 0.25f;
  s.loadDelay = 0;
  // A fixed seed keeps the draws repeatable. A rate of 0.25 over 200 loads averages 50 fills, and
  // the bounds of 25 and 80 leave wide room around that.
  s.seed = 7;
  service.SetSettings(s);
  int filled = 0;
  for (int i = 0; i < 200; ++i) {
    RewardedVideo v("unit");
    v.LoadAd({});
    // With no delay set, two frames are enough for the load to be settled before it is counted.
    Frames(2);
    filled += v.IsLoaded() ? 1 : 0;
  }
  EXPECT_GT(filled, 25) << "seed 7";
  EXPECT_LT(filled, 80) << "seed 7";
}

TEST_F(AdsServiceTest, WatchedVideo_SuspendsTheSceneEarnsAtTheEndAndClosesOnTheButton) {
  Pulse* pulse = Node::Create("Pulse")->AddComponent<Pulse>();
  RewardedVideo video("unit");
  Record(video);
  video.LoadAd({});
  Seconds(1);
  video.Show();
  EXPECT_EQ(events, std::vector<std::string>{"loaded"}) << "the video opens at the next frame";
  // Show uses up the loaded ad at once, a frame before the overlay opens.
  EXPECT_FALSE(video.IsLoaded());
  Frames(1);
  EXPECT_EQ(events.back(), "opening");
  EXPECT_TRUE(engine.SceneSuspended());
  EXPECT_EQ(pulse->pauses, std::vector<bool>{true});
  EXPECT_TRUE(Shown("AdsOverlay"));
  EXPECT_FALSE(Shown("AdsOverlay/Close"));

  // The baselines are taken after the opening frame, when the scene is already suspended, so the
  // counters must stay exactly equal from here on.
  const int updates = pulse->updates, ticks = pulse->routineTicks;
  const double gameTime = Time::GameTime(), realTime = Time::UnscaledTime();
  Seconds(4.9f);
  EXPECT_EQ(pulse->updates, updates) << "no frame work behind the video";
  EXPECT_EQ(pulse->routineTicks, ticks);
  EXPECT_DOUBLE_EQ(Time::GameTime(), gameTime);
  // Real time runs on while game time stands still; the video's own timing has to advance behind a
  // suspended scene.
  EXPECT_GT(Time::UnscaledTime(), realTime + 4.8);
  EXPECT_FALSE(Shown("AdsOverlay/Close"));
  // The two waits bracket the close button: it is still hidden 4.9 s after the opening frame and
  // up by 5.1 s. The reward has not come yet, so the button alone earns nothing.
  Seconds(0.2f);
  EXPECT_TRUE(Shown("AdsOverlay/Close"));
  EXPECT_EQ(events.back(), "opening");
  Seconds(10);
  Frames(1);
  EXPECT_EQ(events.back(), "earned");
  EXPECT_TRUE(Shown("AdsOverlay")) << "the video stays until it is closed";

  // Clicks the overlay's real button instead of calling PressClose, which also covers the wiring
  // between the two. The result shows after the next frame.
  Find("AdsOverlay/Close")->GetComponent<Button>()->Click();
  Frames(1);
  EXPECT_FALSE(Shown("AdsOverlay"));
  EXPECT_FALSE(engine.SceneSuspended());
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
  EXPECT_EQ(pulse->pauses, (std::vector<bool>{true, false}));
  Frames(2);
  EXPECT_GT(pulse->updates, updates);
  // No new LoadAd was made, so this Show must have no effect.
  video.Show();
  Frames(2);
  EXPECT_FALSE(Shown("AdsOverlay")) << "a shown video cannot be shown again";
}

TEST_F(AdsServiceTest, ClosedEarly_EarnsNothing) {
  RewardedVideo video("unit");
  Record(video);
  video.LoadAd({});
  Seconds(1);
  video.Show();
  Seconds(2);
  service.PressClose();  // the button is not up yet: ignored
  Frames(2);
  EXPECT_TRUE(service.Showing());
  // Together with the waits before it this makes about 6 s: past the point where the button
  // appears, but before the reward.
  Seconds(4);
  service.PressClose();
  // The long wait gives a reward that was still pending time to show up wrongly.
  Seconds(20);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(engine.SceneSuspended());
}

TEST_F(AdsServiceTest, DestroyedVideo_RaisesNothingMore) {
  {
    // The inner scope destroys the video after 5 frames, while its load is still pending. The
    // second that follows would reveal a late callback.
    RewardedVideo loading("unit");
    Record(loading);
    loading.LoadAd({});
    Frames(5);
  }
  Seconds(1);
  EXPECT_TRUE(events.empty());
  // Held by pointer so that the test can destroy the video while it is on screen.
  auto shown = std::make_unique<RewardedVideo>("unit");
  Record(*shown);
  shown->LoadAd({});
  Seconds(1);
  shown->Show();
  Seconds(3);
  ASSERT_TRUE(engine.SceneSuspended());
  shown.reset();  // the video goes with its object and the game comes back
  Frames(1);
  EXPECT_FALSE(engine.SceneSuspended());
  EXPECT_FALSE(Shown("AdsOverlay"));
  // Destruction ends the video without a "closed" event, so code that resumes work on that event
  // must not count on it here.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
}

}  // namespace
}  // namespace arena::test
