// The input state seen by the game: one frame per event, in order, and injection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptRunner.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"

namespace arena::test {
namespace {

// Records what the game sees of a few keys and the pointer in each per-frame step.
class Watcher : public Component {
 public:
  // One entry per frame, and an empty string for a frame without input, so the index is also the
  // frame number.
  std::vector<std::string> seen;

 protected:
  void OnUpdate() override {
    std::string frame;
    for (const char* key : {"a", "space", "up"}) {
      // Three separate checks, not else-if: within one frame a key can be down and held, or down
      // and up. Each word ends in a space, which the expected strings repeat.
      if (Input::GetKeyDown(key)) frame += std::string(key) + "-down ";
      if (Input::GetKey(key)) frame += std::string(key) + "-held ";
      if (Input::GetKeyUp(key)) frame += std::string(key) + "-up ";
    }
    // Writes id, phase letter and x cut to a whole number: pointer 0 pressed at x = 10 becomes
    // "p0d10 ".
    for (const PointerEvent& e : Input::PointerEvents())
      frame += "p" + std::to_string(e.id) +
               (e.phase == PointerEvent::Down ? "d"
                : e.phase == PointerEvent::Up ? "u"
                                              : "m") +
               std::to_string(int(e.position.x)) + " ";
    for (const std::string& t : Input::TextEvents()) frame += "text:" + t + " ";
    // Only the press is noted, so a button that stays held leaves later frames empty.
    if (Input::GetJoystickButtonDown(3)) frame += "b3-down ";
    seen.push_back(frame);
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Scene::RegisterScene("InputTestScene", [this] { watcher = Node::Create("Watcher")->AddComponent<Watcher>(); });
    engine.LoadSceneNow("InputTestScene");
  }
  void TearDown() override {
    // Destroys the watcher while the engine still exists; the pointer to it is stale afterwards.
    Scene::DestroyEverything();
    Input::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  Engine engine;
  Watcher* watcher = nullptr;
};

TEST_F(InputTest, Keys_DownHeldUpEachForTheRightFrames) {
  Input::InjectKey("a", true);
  Frames(2);
  Input::InjectKey("a", false);
  Frames(2);
  // The first frame has both down and held, the second only held. The release frame shows up
  // without held, and the fourth is empty.
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"a-down a-held ", "a-held ", "a-up ", ""}));
}

TEST_F(InputTest, InjectKeyDown_PressesForOneFrameAndReleasesInTheNext) {
  // No release call is needed: the key goes up by itself in the second frame.
  ASSERT_TRUE(Input::InjectKeyDown("space"));
  Frames(3);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"space-down space-held ", "space-up ", ""}));
  EXPECT_FALSE(Input::InjectKeyDown("hyperspace")) << "unknown names are refused";
  EXPECT_FALSE(Input::GetKey("hyperspace"));
}

TEST_F(InputTest, ATapWithinOneFrameStillCountsAsDownAndUp) {
  Input::InjectKey("up", true);
  Input::InjectKey("up", false);
  Frames(1);
  // Both edges are reported although the key is no longer held when the frame looks, so a quick
  // tap is not lost. "up-held" is missing for that reason.
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"up-down up-up "}));
}

TEST_F(InputTest, PointerAndTextEvents_ArriveInOrderForOneFrame) {
  Input::InjectPointer({0, PointerEvent::Down, {10, 5}});
  Input::InjectPointer({0, PointerEvent::Move, {20, 5}});
  Input::InjectPointer({2, PointerEvent::Down, {300, 5}});
  Input::InjectText("hé");
  Frames(1);
  EXPECT_TRUE(Input::PointerDown(0));
  // Pointer 1 was never pressed, so the list holds ids, not a count of consecutive pointers.
  EXPECT_EQ(Input::PointersDown(), (std::vector<int>{0, 2}));
  Input::InjectPointer({0, PointerEvent::Up, {25, 6}});
  Frames(2);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"p0d10 p0m20 p2d300 text:hé ", "p0u25 ", ""}));
  EXPECT_FALSE(Input::PointerDown(0));
  // The position outlives the release and stays where the pointer was lifted.
  EXPECT_EQ(Input::PointerPosition(0), glm::vec2(25, 6));
  // Pointer 2 sent nothing in the last two frames, but without a release it is still down.
  EXPECT_TRUE(Input::PointerDown(2));
}

// Something injected during a frame (by a script command or a component) is seen by the next one.
class Injector : public Component {
 protected:
  void OnUpdate() override {
    // Injects in the first update only; doing so every frame would press the key again and spoil
    // the expected release.
    if (frame++ == 0) Input::InjectKeyDown("a");
  }
  int frame = 0;
};

TEST_F(InputTest, InjectionDuringAFrame_IsSeenByTheNextFrame) {
  Node::Create("Injector")->AddComponent<Injector>();
  Frames(3);
  // Frame one stays empty although the key was injected during it. The press shows in frame two
  // and the automatic release in frame three.
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"", "a-down a-held ", "a-up "}));
}

TEST_F(InputTest, JoystickButtons_ByIndexWithinLimits) {
  EXPECT_TRUE(Input::InjectJoystickButton(3, true));
  // Valid indexes end at kMaxJoystickButtons - 1, so the limit itself is refused, as is -1.
  EXPECT_FALSE(Input::InjectJoystickButton(Input::kMaxJoystickButtons, true));
  EXPECT_FALSE(Input::InjectJoystickButton(-1, true));
  Frames(2);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"b3-down ", ""}));
  EXPECT_TRUE(Input::GetJoystickButton(3));
  EXPECT_FALSE(Input::GetJoystickButtonDown(99));
}

TEST_F(InputTest, KeyCommand_InjectsAKeyAndRejectsUnknownNames) {
  InputService service(false);
  ScriptRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadText("key space\n", "test", &error)) << error;
  // Keeps the finished runner from ending the engine, as the test goes on running frames.
  runner.SetQuitWhenDone(false);
  engine.AddService(&service);
  engine.AddService(&runner);
  Frames(3);
  EXPECT_TRUE(runner.Finished());
  EXPECT_FALSE(runner.Failed()) << runner.FailureMessage();
  // The command runs during the first frame, so the watcher sees the key in the second, at index
  // 1.
  EXPECT_EQ(watcher->seen[1], "space-down space-held ");

  ScriptRunner bad;
  // Loading succeeds because the line has the right form; the key name is checked only when the
  // command runs.
  ASSERT_TRUE(bad.LoadText("key warp\n", "test", &error)) << error;
  bad.SetQuitWhenDone(false);
  engine.AddService(&bad);
  Frames(1);
  EXPECT_TRUE(bad.Failed());
  EXPECT_NE(bad.FailureMessage().find("warp"), std::string::npos) << bad.FailureMessage();
  // These services are locals, destroyed at the end of this body while the fixture's engine lives
  // on, so each is removed first.
  engine.RemoveService(&bad);
  engine.RemoveService(&runner);
  engine.RemoveService(&service);
}

}  // namespace
}  // namespace arena::test
