// Animation events: once per pass, at the frame the normalized time crosses them, across
// loop wraps and long frames; handler owners; the order inside a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "tests/platform/core/TestScene.h"

namespace arena::test {
namespace {

// Records each event with the frame it fired in.
class EventLog : public Component {
 public:
  struct Entry {
    std::string name;
    long frame;
    float value;
  };
  std::vector<Entry> entries;
  std::vector<std::string> order;  // "update" and event names, as they happened
  bool registerOnCreate = true;

  void Register(Animator& a, const std::string& name) {
    a.RegisterHandler(name, this, [this, name](const AnimationEvent& e) {
      entries.push_back({name, Time::FrameCount(), e.floatParameter});
      order.push_back(name);
    });
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
  }

 protected:
  void OnUpdate() override { order.push_back("update"); }
};

class AnimationEventTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddService(&service);
  }
  void TearDown() override {
    engine.RemoveService(&service);
    EngineTest::TearDown();
  }
  // One layer: a non-looping "Swing" and a looping "Loop" (lengths in seconds), with events.
  // (The engine clamps a frame to 1/3 s: long frames use short states.)
  Animator* Make(const std::vector<AnimationEvent>& swingEvents, const std::vector<AnimationEvent>& loopEvents,
                 float swingLength = 1.0f, float loopLength = 1.0f) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Stop");
    auto& layer = c->AddLayer("Base");
    auto& idle = layer.AddState("Idle", 1.0f, true);
    (void)idle;
    auto& swing = layer.AddState("Swing", swingLength, false);
    for (const auto& e : swingEvents) swing.AddEvent(e);
    auto& loop = layer.AddState("Loop", loopLength, true);
    for (const auto& e : loopEvents) loop.AddEvent(e);
    layer.AddTransition("Swing", "Idle").When("Stop", true).Fade(0.3f);
    Node* n = Node::Create("Fighter");
    log = n->AddComponent<EventLog>();
    Animator* a = n->AddComponent<Animator>(c);
    for (const auto& e : swingEvents) log->Register(*a, e.function);
    for (const auto& e : loopEvents) log->Register(*a, e.function);
    return a;
  }
  static AnimationEvent Ev(float t, const char* name, float value = 0.0f) {
    AnimationEvent e;
    e.time = t;
    e.function = name;
    e.floatParameter = value;
    return e;
  }
  AnimationService service;
  EventLog* log = nullptr;
};

TEST_F(AnimationEventTest, FiresOncePerPassAtTheCrossingFrame) {
  Animator* a = Make({Ev(0.0f, "Start"), Ev(0.3f, "Open", 400.0f), Ev(0.5f, "Close"), Ev(1.0f, "End")}, {});
  Frames(1);
  const long first = Time::FrameCount();
  a->Play("Swing");
  Frames(12, 0.125f);  // the i-th frame after Play ends at normalized time 0.125 * i
  ASSERT_EQ(log->Names(), (std::vector<std::string>{"Start", "Open", "Close", "End"}));
  EXPECT_EQ(log->entries[0].frame, first);      // the advance right after Play
  EXPECT_EQ(log->entries[1].frame, first + 2);  // 0.25 -> 0.375
  EXPECT_EQ(log->entries[2].frame, first + 3);  // 0.375 -> 0.5 (an event exactly at the end of a step)
  EXPECT_EQ(log->entries[3].frame, first + 7);  // 0.875 -> 1.0
  EXPECT_FLOAT_EQ(log->entries[1].value, 400.0f);
}

TEST_F(AnimationEventTest, LoopingState_FiresEachPassAcrossTheWrap) {
  Animator* a = Make({}, {Ev(0.05f, "Early"), Ev(0.95f, "Late")});
  a->Play("Loop", 0, 0.9f);
  Frames(1, 0.2f);  // 0.9 -> 1.1 crosses Late of pass 0 and Early of pass 1
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"Late", "Early"}));
  Frames(2, 0.25f);  // 1.1 -> 1.6: nothing
  EXPECT_EQ(log->entries.size(), 2u);
  Frames(2, 0.25f);  // 1.6 -> 2.1: Late of pass 1, Early of pass 2
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"Late", "Early", "Late", "Early"}));
}

TEST_F(AnimationEventTest, LongFrame_FiresEverySkippedEventOnceInOrder) {
  Animator* a = Make({Ev(0.2f, "A"), Ev(0.4f, "B"), Ev(0.6f, "C"), Ev(0.9f, "D")}, {Ev(0.5f, "Tick")}, 0.4f, 0.1f);
  a->Play("Swing");
  Frames(1, 0.28f);  // 0 -> 0.7
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"A", "B", "C"}));
  Frames(3, 0.3f);  // past the end of a non-looping state: D once, nothing more
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"A", "B", "C", "D"}));

  log->entries.clear();
  a->Play("Loop");
  Frames(1, 0.32f);  // 0 -> 3.2: three whole passes in one frame
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"Tick", "Tick", "Tick"}));
}

TEST_F(AnimationEventTest, StateBeingFadedOut_FiresNothing) {
  Animator* a = Make({Ev(0.5f, "Open")}, {});
  a->Play("Swing");
  Frames(3, 0.1f);
  a->SetBool("Stop", true);
  Frames(1, 0.1f);  // takes the fade to Idle
  ASSERT_TRUE(a->IsInState(0, "Idle"));
  ASSERT_TRUE(a->IsInTransition(0));
  Frames(5, 0.1f);
  EXPECT_TRUE(log->entries.empty());
}

TEST_F(AnimationEventTest, HandlersRunAfterTheFramesUpdateSteps) {
  Animator* a = Make({Ev(0.0f, "Start")}, {});
  Frames(1);
  log->order.clear();
  a->Play("Swing");
  Frames(1);
  EXPECT_EQ(log->order, (std::vector<std::string>{"update", "Start"}));
}

TEST_F(AnimationEventTest, HandlerOfADestroyedOwner_IsNotCalled) {
  Animator* a = Make({Ev(0.1f, "Open")}, {});
  Destroy(log);
  Frames(1);
  a->Play("Swing");
  Frames(3, 0.1f);
  EXPECT_EQ(a->UnhandledEventCount(), 1);
}

TEST_F(AnimationEventTest, HandlerThatPlaysAnotherState_DropsTheRestOfThatAdvance) {
  Animator* a = Make({Ev(0.2f, "A"), Ev(0.4f, "B")}, {});
  a->RegisterHandler("A", [a](const AnimationEvent&) { a->Play("Idle"); });
  a->Play("Swing");
  Frames(1, 0.5f);
  EXPECT_EQ(log->Names(), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(a->IsInState(0, "Idle"));
}

TEST_F(AnimationEventTest, UnregisterHandlers_RemovesOnlyThatOwner) {
  Animator* a = Make({Ev(0.1f, "Open")}, {});
  int others = 0;
  a->RegisterHandler("Open", [&others] { ++others; });
  a->UnregisterHandlers(log);
  a->Play("Swing");
  Frames(3, 0.1f);
  EXPECT_TRUE(log->entries.empty());
  EXPECT_EQ(others, 1);
}

}  // namespace
}  // namespace arena::test
