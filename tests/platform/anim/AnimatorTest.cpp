// Animator controllers driven through the engine: transitions, layers, Play, speed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "tests/platform/core/TestScene.h"

namespace arena::test {
namespace {

// A small fighter-like graph: Idle <-> Move on "IsMove"; Attack (0.5 s) from Idle on
// "Attack", back to Idle at its end; Death from any state on "Dead"; a looping Taunt that
// leaves at 0.5 of a pass on "Calm"; layer 1 "Hit" with an empty default state.
std::shared_ptr<AnimatorController> MakeController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("IsMove");
  c->AddBool("Attack");
  c->AddBool("Dead");
  c->AddBool("Calm");
  c->AddInteger("Combo");
  c->AddFloat("Speed");
  c->AddTrigger("Jump");
  // The order of the layers gives their index: "Base" is 0 and "Hit" is 1 in the calls to Play and
  // CurrentStateName.
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", 1.0f, true);
  base.AddState("Move", 0.8f, true);
  base.AddState("Attack", 0.5f, false);
  base.AddState("Attack2", 1.0f, false);
  base.AddState("Jump", 1.0f, false);
  base.AddState("Fast", 1.0f, false);
  base.AddState("Death", 1.0f, false);
  base.AddState("Taunt", 1.0f, true);
  base.AddTransition("Idle", "Move").When("IsMove", true).Fade(0.1f);
  base.AddTransition("Move", "Idle").When("IsMove", false).Fade(0.1f);
  base.AddTransition("Idle", "Attack").When("Attack", true).Fade(0.05f);
  base.AddTransition("Attack", "Idle").ExitTime(1.0f).Fade(0.1f);
  base.AddTransition("Idle", "Attack2").When("Combo", AnimatorController::Condition::Mode::Equals, 2);
  base.AddTransition("Idle", "Fast").When("Speed", AnimatorController::Condition::Mode::Greater, 0.5f);
  // Both must hold: the flag is set and the pass crosses 0.5. A flag set later in a pass waits for
  // the next one.
  base.AddTransition("Taunt", "Idle").When("Calm", true).ExitTime(0.5f);
  base.AddAnyStateTransition("Death").When("Dead", true).Fade(0.0f);
  base.AddAnyStateTransition("Jump").When("Jump", true);
  auto& hit = c->AddLayer("Hit");
  // Added first, which makes it the state the layer starts in.
  hit.AddState("Empty", 1.0f, false);
  hit.AddState("Hit", 0.4f, false);
  // Needs no parameter, so a hit started with Play always finds its own way back to "Empty".
  hit.AddTransition("Hit", "Empty").ExitTime(1.0f);
  return c;
}

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.AddService(&service);
    node = Node::Create("Fighter");
    // A new controller is built for every test, after the service has joined the engine, so no
    // parameter or state leaks between tests.
    animator = node->AddComponent<Animator>(MakeController());
  }
  void TearDown() override {
    engine.RemoveService(&service);
    EngineTest::TearDown();
  }
  // Runs frames of dt until `seconds` have passed.
  void Seconds(float seconds, float dt = 0.01f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  AnimationService service;
  Node* node = nullptr;
  Animator* animator = nullptr;
};

using Runner = std::function<void(float seconds)>;
// One row of the table: a script that sets parameters and runs time, and the state each layer must
// be in when the script ends.
struct ControllerCase {
  const char* name;
  std::function<void(Animator&, const Runner&)> drive;  // may run frames
  const char* layer0;
  const char* layer1;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. It prints the case name where a failure would otherwise show raw bytes.
void PrintTo(const ControllerCase& c, std::ostream* out) { *out << c.name; }

class AnimatorCases : public AnimatorTest, public ::testing::WithParamInterface<ControllerCase> {};

TEST_P(AnimatorCases, EndsInExpectedStates) {
  const ControllerCase& c = GetParam();
  // The runner lends the fixture's protected Seconds to the table's lambdas, which are defined
  // outside the class.
  c.drive(*animator, [this](float seconds) { Seconds(seconds); });
  EXPECT_EQ(animator->CurrentStateName(0), c.layer0) << c.name;
  EXPECT_EQ(animator->CurrentStateName(1), c.layer1) << c.name;
}

const ControllerCase kControllerCases[] = {
    {"starts in the default states", [](Animator&, const Runner& run) { run(0.05f); }, "Idle", "Empty"},
    {"bool true moves",
     [](Animator& a, const Runner& run) {
       a.SetBool("IsMove", true);
       run(0.02f);
     },
     "Move", "Empty"},
    {"bool false returns",
     [](Animator& a, const Runner& run) {
       a.SetBool("IsMove", true);
       // Longer than the 0.1 s fade, so the way back starts from a finished transition.
       run(0.2f);
       a.SetBool("IsMove", false);
       run(0.02f);
     },
     "Idle", "Empty"},
    {"attack holds before its exit time",
     [](Animator& a, const Runner& run) {
       a.SetBool("Attack", true);
       run(0.02f);
       // Cleared once the attack has begun; otherwise "Idle" would start another one. After 0.42 s
       // in all, the 0.5 s state is at most at 0.84 of its length.
       a.SetBool("Attack", false);
       run(0.4f);
     },
     "Attack", "Empty"},
    {"attack leaves at its exit time",
     [](Animator& a, const Runner& run) {
       a.SetBool("Attack", true);
       run(0.02f);
       a.SetBool("Attack", false);
       // 0.57 s in all passes the 0.5 s length. With the flag already cleared, the layer stays in
       // "Idle" after the exit.
       run(0.55f);
     },
     "Idle", "Empty"},
    {"int condition",
     [](Animator& a, const Runner& run) {
       a.SetInteger("Combo", 2);
       run(0.02f);
     },
     "Attack2", "Empty"},
    {"int condition not met",
     [](Animator& a, const Runner& run) {
       // The transition asks for exactly 2, so any other value must leave the layer where it is.
       a.SetInteger("Combo", 1);
       run(0.1f);
     },
     "Idle", "Empty"},
    {"float condition",
     [](Animator& a, const Runner& run) {
       a.SetFloat("Speed", 0.6f);
       run(0.02f);
     },
     "Fast", "Empty"},
    {"trigger is consumed once",
     [](Animator& a, const Runner& run) {
       a.SetTrigger("Jump");
       run(0.02f);
       EXPECT_TRUE(a.IsInState(0, "Jump"));
       // Back in "Idle" with frames still to run: a trigger that was not used up would send the
       // layer to "Jump" again.
       a.Play("Idle");
       run(0.1f);
     },
     "Idle", "Empty"},
    {"any state wins over the state's own transitions",
     [](Animator& a, const Runner& run) {
       // Both flags are set before any frame runs, so the two transitions compete in the same
       // advance.
       a.SetBool("IsMove", true);
       a.SetBool("Dead", true);
       run(0.02f);
     },
     "Death", "Empty"},
    {"any state does not re-enter itself",
     [](Animator& a, const Runner& run) {
       a.SetBool("Dead", true);
       run(0.5f);
       // About 0.5 of the 1 s state has passed. Entering "Death" again on each frame, since the
       // flag stays set, would hold this near 0.
       EXPECT_GT(a.NormalizedTime(0), 0.4f);
     },
     "Death", "Empty"},
    {"looping exit time waits for the next crossing",
     [](Animator& a, const Runner& run) {
       // The start lies past this pass's exit point at 0.5, so the next crossing is at 1.5. The
       // two runs end at 1.4 and then at 1.55.
       a.Play("Taunt", 0, 0.6f);
       a.SetBool("Calm", true);
       run(0.8f);  // 0.6 -> 1.4: 1.5 not crossed yet
       EXPECT_TRUE(a.IsInState(0, "Taunt"));
       run(0.15f);
     },
     "Idle", "Empty"},
    {"layer 1 plays without touching layer 0",
     [](Animator& a, const Runner& run) {
       a.SetBool("IsMove", true);
       run(0.05f);
       // The 0.4 s state reaches 0.2 + 0.1 / 0.4 = 0.45, well before its exit, while the other
       // layer keeps moving.
       a.Play("Hit", 1, 0.2f);
       run(0.1f);
     },
     "Move", "Hit"},
    {"layer 1 returns on its own exit time while layer 0 runs on",
     [](Animator& a, const Runner& run) {
       a.Play("Hit", 1, 0.2f);
       // 0.35 s is at most 0.7 of the 0.5 s attack, so layer 0 must still be in it when layer 1
       // has returned.
       a.SetBool("Attack", true);
       run(0.35f);  // hit: 0.2 + 0.35/0.4 > 1
     },
     "Attack", "Empty"},
    {"unknown state is refused",
     [](Animator& a, const Runner& run) {
       EXPECT_FALSE(a.Play("Nope"));
       // Only layers 0 and 1 exist; a known state name does not make up for a bad index.
       EXPECT_FALSE(a.Play("Idle", 5));
       run(0.02f);
     },
     "Idle", "Empty"},
};

INSTANTIATE_TEST_SUITE_P(Table, AnimatorCases, ::testing::ValuesIn(kControllerCases),
                         [](const ::testing::TestParamInfo<ControllerCase>& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores, so "state's
                           // own" becomes "state_s_own". Two case names that differ only in
                           // punctuation would collide.
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST_F(AnimatorTest, PlayFromNormalizedTime_ContinuesFromThere) {
  ASSERT_TRUE(animator->Play("Attack2", 0, 0.5f));
  // Read before any frame runs: Play sets the time at once.
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.5f);
  // The state lasts 1 s, so seconds and normalized time advance alike: 0.5 + 0.3 = 0.8.
  Seconds(0.3f);
  EXPECT_NEAR(animator->NormalizedTime(0), 0.8f, 1e-3f);
  EXPECT_TRUE(animator->IsInState(0, "Attack2"));
}

TEST_F(AnimatorTest, Speed_ScalesNormalizedTimeAndExitTime) {
  animator->speed = 2.0f;
  animator->Play("Attack");  // 0.5 s at speed 1
  // 0.2 s at double speed is 0.4 s of a 0.5 s state, which gives 0.8. The next 0.06 s add 0.24 and
  // cross the exit at 1.0.
  Seconds(0.2f);
  EXPECT_NEAR(animator->NormalizedTime(0), 0.8f, 1e-3f);
  Seconds(0.06f);
  EXPECT_TRUE(animator->IsInState(0, "Idle"));
  animator->speed = 0.0f;
  const float t = animator->NormalizedTime(0);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), t);
}

TEST_F(AnimatorTest, TimeScaleZero_FreezesStatesAndTransitions) {
  Time::SetTimeScale(0.0f);
  animator->SetBool("IsMove", true);
  Seconds(0.2f);
  // The condition is already met, but a frame that advances no time takes no transition. The flag
  // is kept and acts once time runs again.
  EXPECT_TRUE(animator->IsInState(0, "Idle"));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.0f);
  Time::SetTimeScale(1.0f);
  Seconds(0.02f);
  EXPECT_TRUE(animator->IsInState(0, "Move"));
}

TEST_F(AnimatorTest, HiddenNode_PausesAndKeepsState) {
  animator->Play("Attack2");
  Seconds(0.2f);
  node->SetActive(false);
  Seconds(0.5f);
  node->SetActive(true);
  EXPECT_TRUE(animator->IsInState(0, "Attack2"));
  // Only the 0.2 s before hiding counts. Time spent hidden would give 0.7, and a reset on showing
  // would give "Idle".
  EXPECT_NEAR(animator->NormalizedTime(0), 0.2f, 1e-3f);
}

TEST_F(AnimatorTest, CrossFade_ReportsTransitionUntilTheFadeEnds) {
  animator->SetBool("IsMove", true);
  Seconds(0.02f);
  // The fade lasts 0.1 s: 0.02 s is inside it and 0.14 s in all is past it.
  EXPECT_TRUE(animator->IsInTransition(0));
  Seconds(0.12f);
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, Parameters_UnknownOrMistypedNamesAreIgnored) {
  animator->SetBool("Missing", true);
  EXPECT_FALSE(animator->GetBool("Missing"));
  animator->SetFloat("IsMove", 3.0f);  // a bool, not a float
  EXPECT_FALSE(animator->GetBool("IsMove"));
  animator->SetInteger("Combo", 7);
  EXPECT_EQ(animator->GetInteger("Combo"), 7);
  animator->SetFloat("Speed", 0.25f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.25f);
}

TEST(AnimatorControllerTest, Validate_NamesEveryProblem) {
  AnimatorController c;
  c.AddBool("Flag");
  c.AddFloat("F");
  auto& layer = c.AddLayer("Base");
  layer.AddState("A");
  layer.AddTransition("A", "Missing").When("Flag", true);
  layer.AddTransition("Nowhere", "A").When("Flag", true);
  layer.AddTransition("A", "A");  // no condition, no exit time
  layer.AddTransition("A", "A").When("Unknown", true);
  layer.AddTransition("A", "A").When("F", true);  // a float tested as a bool
  layer.AddAnyStateTransition("A").ExitTime(0.5f);
  // One problem for each of the six transitions above. The last is refused although it has an exit
  // time, because a transition from any state has no condition here. Only the number is checked,
  // not the texts.
  EXPECT_EQ(c.Validate().size(), 6u);
}

}  // namespace
}  // namespace arena::test
