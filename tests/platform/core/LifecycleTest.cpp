/*
 * Checks when components receive their creation, activation, start, step and destruction calls,
 * and how scaled, physics and wall-clock time drive them. Recorder components append entries such
 * as "a.create" to the shared Events() list; the tests run frames and then compare the list or
 * look up positions in it, where -1 means the event did not happen. Other small components act
 * from inside callbacks, instantiating or destroying nodes there, to show which effects come at
 * once and which wait for the end of the frame.
 */
#include "TestScene.h"

#include <chrono>

#include "platform/core/EngineService.h"

namespace arena::test {
namespace {

// Hidden is switched off before its Recorder is added; on a live node the component would be
// created at once.
void BuildTwoRecorders() {
  Node* a = Node::Create("A");
  a->AddComponent<Recorder>("a");
  Node* b = Node::Create("B", a);
  b->AddComponent<Recorder>("b");
  Node* hidden = Node::Create("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>("h");
}

TEST_F(EngineTest, SceneLoad_CreatesEveryComponentBeforeAnyStartAndStartsBeforeFirstUpdate) {
  Scene::RegisterScene("TwoRecorders", BuildTwoRecorders);
  engine.LoadSceneNow("TwoRecorders");
  Frames(1);
  // Each phase finishes for both nodes before the next one begins, and within a phase the parent
  // comes before its child.
  const std::vector<std::string> expected = {"a.create", "b.create", "a.activate", "b.activate",
                                             "a.start",  "b.start",  "a.update",   "b.update"};
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(Scene::ActiveSceneName(), "TwoRecorders");
}

TEST_F(EngineTest, HiddenNode_IsNotCreatedOrSteppedUntilShown) {
  Scene::RegisterScene("TwoRecorders", BuildTwoRecorders);
  engine.LoadSceneNow("TwoRecorders");
  Frames(3);
  EXPECT_EQ(IndexOf("h.create"), -1);
  Node* hidden = Scene::Find("Hidden");
  auto* rec = hidden->GetComponent<Recorder>();
  EXPECT_EQ(rec->updates, 0);
  // Showing the node runs creation and activation inside this call; start and the first update
  // wait for the next frame.
  hidden->SetActive(true);
  EXPECT_GE(IndexOf("h.create"), 0);
  EXPECT_GE(IndexOf("h.activate"), 0);
  Frames(1);
  EXPECT_EQ(rec->updates, 1);
  EXPECT_LT(IndexOf("h.start"), IndexOf("h.update"));
}

TEST_F(EngineTest, ShowAndHide_DeliverActivationEachTime) {
  Node* parent = Node::Create("Parent");
  Node* child = Node::Create("Child", parent);
  auto* rec = child->AddComponent<Recorder>("c");
  Frames(1);
  // Drops the creation and start events, so that only the switches below are compared.
  Events().clear();
  // The child's own flag stays on, yet it gets a deactivation and an activation through its
  // parent. With its own switch off and on that makes the four expected events.
  parent->SetActive(false);
  parent->SetActive(true);
  child->SetActive(false);
  child->SetActive(false);  // no change, no event
  rec->SetEnabled(true);    // already enabled
  child->SetActive(true);
  const std::vector<std::string> expected = {"c.deactivate", "c.activate", "c.deactivate", "c.activate"};
  EXPECT_EQ(Events(), expected);
  // Hidden components get no steps.
  parent->SetActive(false);
  const int before = rec->updates;
  Frames(5);
  EXPECT_EQ(rec->updates, before);
}

TEST_F(EngineTest, DisabledComponent_GetsNoStepsButItsNeighbourDoes) {
  Node* n = Node::Create("N");
  auto* off = n->AddComponent<Recorder>("off");
  auto* on = n->AddComponent<Recorder>("on");
  // Switched off before the first frame, so start is held back as well as the updates.
  off->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(off->updates, 0);
  EXPECT_EQ(on->updates, 3);
  EXPECT_EQ(IndexOf("off.start"), -1);
}

class Spawner : public Component {
 public:
  Node* spawned = nullptr;

 protected:
  // The marker is pushed after Instantiate returns, so an earlier "t.create" proves that the new
  // node's creation ran inside the call.
  void OnCreate() override {
    spawned = Scene::Instantiate("Recorded", glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    Events().push_back("spawner.after-instantiate");
  }
};

TEST_F(EngineTest, Instantiate_RunsCreationAtOnceAtThePose) {
  Scene::RegisterTemplate("Recorded", [] {
    Node* root = Node::Create("Recorded");
    root->AddComponent<Recorder>("t");
    Node* inactive = Node::Create("Off", root);
    inactive->SetActive(false);
    inactive->AddComponent<Recorder>("off");
    return root;
  });
  Node* host = Node::Create("Host");
  // Host is live, so AddComponent runs OnCreate before returning and spawned can be read straight
  // away.
  auto* spawner = host->AddComponent<Spawner>();
  ASSERT_NE(spawner->spawned, nullptr);
  EXPECT_EQ(spawner->spawned->Position(), glm::vec3(1, 2, 3));
  EXPECT_LT(IndexOf("t.create"), IndexOf("spawner.after-instantiate"));
  EXPECT_EQ(IndexOf("off.create"), -1);
}

TEST_F(EngineTest, PhysicsSteps_FollowTheAccumulator) {
  Node* n = Node::Create("N");
  auto* rec = n->AddComponent<Recorder>("r");
  struct Case {
    float frame;
    int frames;
    long steps;
  };
  // 0.02 s steps: 60 fps gives 50 steps a second; 25 fps gives 2 steps a frame.
  for (const Case& c : {Case{1.0f / 60.0f, 60, 50}, Case{0.04f, 10, 20}, Case{0.01f, 10, 5}}) {
    rec->physicsSteps = 0;
    Frames(c.frames, c.frame);
    EXPECT_NEAR(rec->physicsSteps, c.steps, 1) << "frame " << c.frame;
  }
}

// A service in touch with wall-clock peers for the frames [from, to) of a run; it notes the
// wall time at which those frames began and ended.
class WallClockPeer : public EngineService {
 public:
  // Frames are counted as they end. Once the count reaches from, the start time is taken and
  // NeedsWallClock turns true; at to, the end time is taken and it turns false again.
  long frame = 0, from = 0, to = 0;
  std::chrono::steady_clock::time_point began, ended;
  const char* ServiceName() const override { return "wall-clock peer"; }
  void EndFrame() override {
    ++frame;
    if (frame == from) began = std::chrono::steady_clock::now();
    if (frame == to) ended = std::chrono::steady_clock::now();
  }
  bool NeedsWallClock() const override { return frame >= from && frame < to; }
};

// The virtual clock runs ahead as fast as it can (10 s of game time first), then keeps pace
// with real time while a service needs it: 30 frames of 1/60 s take at least half a second
// of wall time, counted from when the pacing began, not from the start of the run.
TEST_F(EngineTest, VirtualClock_KeepsRealTimeWhileAServiceNeedsTheWallClock) {
  WallClockPeer peer;
  // 600 frames of 1/60 s are the 10 s run ahead, the next 30 are paced, and the last 10 run free
  // again.
  peer.from = 600;
  peer.to = 630;
  engine.AddService(&peer);
  Engine::RunOptions options;
  options.maxFrames = 640;
  engine.Run(options);
  engine.RemoveService(&peer);
  // One frame less than the 30 is asked for, as slack at the edges. There is no upper limit, since
  // a busy machine may take longer.
  EXPECT_GE(std::chrono::duration<double>(peer.ended - peer.began).count(), 29.0 / 60.0);
  EXPECT_NEAR(Time::UnscaledTime(), 640.0 / 60.0, 1e-3);
}

TEST_F(EngineTest, TimeScaleZero_FreezesFrameTimePhysicsAndScaledWaits) {
  Node* n = Node::Create("N");
  auto* rec = n->AddComponent<Recorder>("r");
  Frames(1);
  const double before = Time::GameTime();
  const int steps = rec->physicsSteps;
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(Time::GameTime(), before);
  EXPECT_EQ(rec->physicsSteps, steps);
  // One update from the frame before the freeze plus 30 during it.
  EXPECT_EQ(rec->updates, 31);  // per-frame steps still run
  Time::SetTimeScale(1);
}

class SelfDestroyer : public Component {
 public:
  Node* victim = nullptr;

 protected:
  // Both nodes are used again after being destroyed, this component's own included. That works
  // because Destroy only marks them until the frame ends.
  void OnUpdate() override {
    Destroy(victim);
    Destroy(GetNode());
    Events().push_back(victim->IsBeingDestroyed() ? "victim.marked" : "victim.alive");
  }
};

TEST_F(EngineTest, Destroy_IsDeferredToTheEndOfTheFrameAndHandlesThenTestGone) {
  Node* victim = Node::Create("Victim");
  victim->AddComponent<Recorder>("v");
  Node* killer = Node::Create("Killer");
  killer->AddComponent<SelfDestroyer>()->victim = victim;
  // The refs turn false once their nodes are gone, whereas the raw pointers would dangle and must
  // not be used after the frame.
  Ref<Node> victimRef(victim);
  Ref<Node> killerRef(killer);
  Frames(1);
  EXPECT_GE(IndexOf("victim.marked"), 0);
  EXPECT_GE(IndexOf("v.destroy"), 0);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(killerRef);
  EXPECT_EQ(Scene::Find("Victim"), nullptr);
}

TEST_F(EngineTest, DelayedDestroy_GoesAfterItsDelayInScaledTime) {
  Node* n = Node::Create("Doomed");
  n->AddComponent<Recorder>("d");
  Ref<Node> ref(n);
  Destroy(n, 0.5f);
  // The frozen frames add nothing to the 0.483 s, and two more after them make 31/60 = 0.517 s,
  // past the delay.
  Frames(29);  // 0.483 s
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_FALSE(ref);
}

class Chain : public Component {
 public:
  // Held as refs because destroying one entry can take another with it.
  std::vector<Ref<Node>> others;

 protected:
  void OnDestroy() override {
    // Destroying more objects from a destruction callback is safe.
    for (auto& other : others) Destroy(other.Get());
  }
};

TEST_F(EngineTest, DestroyFromCallbacks_IsSafe) {
  Node* a = Node::Create("A");
  Node* b = Node::Create("B");
  Node* c = Node::Create("C", b);
  // C is a child of B, so it is asked to go twice: with its parent and by itself. Both requests
  // arise while A is being destroyed, and the same frame must finish them.
  a->AddComponent<Chain>()->others = {b, c};
  Ref<Node> refC(c);
  Destroy(a);
  Frames(1);
  EXPECT_FALSE(refC);
  EXPECT_EQ(Scene::Roots().size(), 0u);
}

TEST_F(EngineTest, FindAll_ReturnsLiveComponentsInCreationOrder) {
  Node* x = Node::Create("X");
  auto* r1 = x->AddComponent<Recorder>("1");
  Node* y = Node::Create("Y");
  auto* r2 = y->AddComponent<Recorder>("2");
  Node* z = Node::Create("Z");
  auto* r3 = z->AddComponent<Recorder>("3");
  // A hidden node's component is left out. Shown again, it returns to its place by creation order,
  // not by activation.
  y->SetActive(false);
  EXPECT_EQ(FindAll<Recorder>(), (std::vector<Recorder*>{r1, r3}));
  y->SetActive(true);
  // A node marked for destruction drops out of the search at once, before the frame ends.
  Destroy(z);
  EXPECT_EQ(FindAll<Recorder>(), (std::vector<Recorder*>{r1, r2}));
}

}  // namespace
}  // namespace arena::test
