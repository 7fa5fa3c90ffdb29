/*
 * Checks at which point of a frame each kind of wait resumes and what brings a routine to an end.
 * Runner's coroutines append to its log; StartRoutine runs one at once up to its first wait, and
 * the frames a test runs then carry it on. The tests compare the log, and the scheduler's count
 * shows whether ended routines were really removed.
 */
#include "TestScene.h"

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace arena::test {
namespace {

class Runner : public Component {
 public:
  std::vector<std::string> log;
  bool busy = true;

  Routine Seconds() {
    log.push_back("begin");
    co_await WaitSeconds(1.0f);
    log.push_back(Str("seconds@", Time::FrameCount()));
  }
  Routine Frame() {
    co_await WaitFrame();
    log.push_back("frame");
    co_await WaitFrame();
    log.push_back(Str("frame@", Time::FrameCount()));
  }
  Routine Physics() {
    co_await WaitPhysicsStep();
    // Records whether the wait resumes inside a physics step or after it; the tests expect after.
    log.push_back(Time::InPhysicsStep() ? "physics-inside" : "physics-after");
  }
  Routine EndOfFrame() {
    co_await WaitEndOfFrame();
    log.push_back("end-of-frame");
  }
  Routine While() {
    // The condition reads the runner through this each time it is tested, so the runner must
    // outlive the wait.
    co_await WaitWhile([this] { return busy; });
    log.push_back("while-done");
  }
  Routine Inner() {
    co_await WaitFrame();
    log.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer");
  }
  // Has no end of its own, so it shows whether stopping, hiding or destroying really ends a
  // routine.
  Routine Forever() {
    for (;;) {
      co_await WaitFrame();
      log.push_back("tick");
    }
  }
  Routine StopsItself() {
    co_await WaitFrame();
    StopAllRoutines();
    log.push_back("after-stop");  // the routine runs on to its next wait, then ends
    co_await WaitFrame();
    log.push_back("never");
  }
};

struct RoutineTest : EngineTest {
  Runner* runner = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    runner = Node::Create("Runner")->AddComponent<Runner>();
    // Takes the runner through its first frame, so the tests begin with a component that has
    // already started.
    Frames(1);
  }
};

TEST_F(RoutineTest, WaitSeconds_ResumesOnTheFirstFrameAtOrPastTheTime) {
  const long start = Time::FrameCount();
  runner->StartRoutine(runner->Seconds());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"}));  // ran at once to the wait
  Frames(59);
  EXPECT_EQ(runner->log.size(), 1u);
  Frames(1);
  ASSERT_EQ(runner->log.size(), 2u);
  // The first frame run still carries the number read into start, so the 60th, where 60/60 s is
  // reached, carries start + 59.
  EXPECT_EQ(runner->log[1], Str("seconds@", start + 59));
}

TEST_F(RoutineTest, EachWaitKindResumesAtItsPoint) {
  runner->StartRoutine(runner->Frame());
  runner->StartRoutine(runner->Physics());
  runner->StartRoutine(runner->EndOfFrame());
  runner->StartRoutine(runner->While());
  const long frame = Time::FrameCount();
  Frames(1);
  // The order follows the points within the frame, not the order of starting: Physics was started
  // second but resumes first. While logs nothing, as busy is still true.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"physics-after", "frame", "end-of-frame"}));
  runner->busy = false;
  Frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"physics-after", "frame", "end-of-frame", Str("frame@", frame + 1),
                                                   "while-done"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
  runner->StartRoutine(runner->Outer());
  Frames(2);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(RoutineTest, StopByHandle_AndStoppingItself) {
  RoutineHandle h = runner->StartRoutine(runner->Forever());
  Frames(3);
  runner->StopRoutine(h);
  Frames(3);
  // Three ticks from the three frames before the stop, and none from the three after it.
  EXPECT_EQ(runner->log.size(), 3u);
  runner->log.clear();
  runner->StartRoutine(runner->StopsItself());
  Frames(3);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"after-stop"}));
  EXPECT_EQ(Scene::Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheComponentOrWhenItsNodeIsHidden) {
  runner->StartRoutine(runner->Forever());
  Frames(1);
  runner->GetNode()->SetActive(false);
  Frames(2);
  runner->GetNode()->SetActive(true);
  Frames(2);
  // The single tick comes from the frame before hiding. Showing the node again does not revive the
  // routine.
  EXPECT_EQ(runner->log.size(), 1u);
  EXPECT_EQ(Scene::Routines().Count(), 0u);

  runner->StartRoutine(runner->Forever());
  Destroy(runner->GetNode());
  Frames(2);
  EXPECT_EQ(Scene::Routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsFreezeWithTimeScaleZero_RealWaitsDoNot) {
  runner->StartRoutine(runner->Seconds());
  Time::SetTimeScale(0);
  // 120 frozen frames would be two seconds of unscaled time, but add nothing to the one-second
  // wait.
  Frames(120);
  EXPECT_EQ(runner->log.size(), 1u);
  Time::SetTimeScale(1);
  // A full second is 60 frames; one more gives room for rounding.
  Frames(61);
  EXPECT_EQ(runner->log.size(), 2u);
}

}  // namespace
}  // namespace arena::test
