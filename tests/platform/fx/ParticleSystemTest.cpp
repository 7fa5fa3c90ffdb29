// Particle effects through the engine: lifecycle, stopped test, children, disable when
// done (pooling), emission counts, simulation space, curves, frozen time.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/fx/ParticleService.h"
#include "platform/fx/ParticleSystem.h"
#include "tests/platform/core/TestScene.h"

namespace arena::test {
namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fixed seed gives effects that draw random values the same numbers on each run.
    Random::SetSeed(1234);
    engine.AddService(&service);
  }
  void TearDown() override {
    // The service is a member of this fixture and is destroyed before the base's engine, so the
    // engine must let go of it here.
    engine.RemoveService(&service);
    EngineTest::TearDown();
  }
  // A one-shot spark: 0.2 s cycle, one burst of `count`, particles live 0.5 s.
  ParticleSystem* Spark(Node* node, int count = 12) {
    // Outside a BuildScope the effect is already playing when AddComponent returns, so the fields
    // below change a running effect and must be set before the next frame.
    auto* p = node->AddComponent<ParticleSystem>();
    p->looping = false;
    p->duration = 0.2f;
    p->rateOverTime = 0.0f;
    // A burst is its time in the cycle, its count, how often it repeats and the gap between
    // repeats.
    p->bursts = {{0.0f, count, 1, 0.0f}};
    p->startLifetime = {0.5f, 0.5f};
    return p;
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 0.3 s at 0.02 s is 15 frames even if
  // the division comes out just below 15.
  void Seconds(float s, float dt = 0.02f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
  ParticleService service;
};

TEST_F(ParticleSystemTest, OneShot_PlaysEmitsAndEndsStopped) {
  Node* n = Node::Create("Spark");
  ParticleSystem* p = Spark(n);
  EXPECT_TRUE(p->IsPlaying());  // played on awake
  EXPECT_FALSE(p->IsStopped());
  Frames(1, 0.02f);
  EXPECT_EQ(p->ParticleCount(), 12);
  EXPECT_TRUE(p->IsEmitting());
  // Brings the clock to 0.32 s: the 0.2 s cycle is over, but sparks that live 0.5 s are still
  // there.
  Seconds(0.3f);
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsPlaying());  // particles still alive
  EXPECT_EQ(p->ParticleCount(), 12);
  // At 0.62 s the sparks have died too, and only then does the effect count as stopped.
  Seconds(0.3f);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsStopped());
  EXPECT_TRUE(n->ActiveSelf());  // no stop action
}

TEST_F(ParticleSystemTest, Stop_EndsEmissionAndWaitsForTheLastParticle) {
  Node* n = Node::Create("Fire");
  auto* p = n->AddComponent<ParticleSystem>();
  p->rateOverTime = 100.0f;
  p->startLifetime = {0.4f, 0.4f};
  Seconds(0.5f);
  const int alive = p->ParticleCount();
  EXPECT_NEAR(alive, 40, 2);  // 100 per second, living 0.4 s
  p->Stop();
  // After Stop the effect is neither playing nor stopped while particles live on. Code that waits
  // for the end must therefore ask IsStopped, not IsPlaying.
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FALSE(p->IsStopped());
  Seconds(0.2f);
  EXPECT_LT(p->ParticleCount(), alive);
  EXPECT_FALSE(p->IsStopped());
  // 0.42 s after Stop, just past the 0.4 s life of the last particle emitted.
  Seconds(0.22f);
  EXPECT_TRUE(p->IsStopped());
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  Seconds(0.1f);
  // The second argument removes the living particles, so the effect is stopped at once, without
  // running a frame.
  p->Stop(true, true);
  EXPECT_TRUE(p->IsStopped());
  EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, Children_PlayAndStopWithTheirParent) {
  ParticleSystem* systems[3];
  {
    Scene::BuildScope build;  // as a template is built: fields set before it goes live
    Node* root = Node::Create("Wave");
    Node* ring = Node::Create("Ring", root);
    Node* dust = Node::Create("Dust", ring);
    int i = 0;
    for (Node* n : {root, ring, dust}) {
      systems[i] = n->AddComponent<ParticleSystem>();
      // Has to be set inside the build scope; on a live node the effect would have started before
      // this line ran.
      systems[i]->playOnAwake = false;
      ++i;
    }
  }
  for (auto* s : systems) EXPECT_TRUE(s->IsStopped());
  // Reaches all levels below, as Dust is a grandchild of the system played here.
  systems[0]->Play();
  for (auto* s : systems) EXPECT_TRUE(s->IsPlaying());
  Seconds(0.2f);
  systems[0]->Stop(true, true);
  for (auto* s : systems) EXPECT_TRUE(s->IsStopped());
  // With false only this system plays: neither its parent nor its child Dust joins in.
  systems[1]->Play(false);
  EXPECT_FALSE(systems[0]->IsPlaying());
  EXPECT_TRUE(systems[1]->IsPlaying());
  EXPECT_FALSE(systems[2]->IsPlaying());
}

TEST_F(ParticleSystemTest, StopActionDisable_HidesWhenItAndChildrenAreDone_AndReplaysWhenShown) {
  Node* hit = nullptr;
  ParticleSystem* sparks = nullptr;
  {
    Scene::BuildScope build;
    hit = Node::Create("HitSpark");
    sparks = Spark(hit);
    sparks->stopAction = ParticleSystem::StopAction::Disable;
    Node* flashNode = Node::Create("Flash", hit);
    ParticleSystem* flash = Spark(flashNode, 3);
    flash->startLifetime = {0.8f, 0.8f};  // outlives the parent's sparks
  }
  // At 0.6 s the parent's 0.5 s sparks are gone while the 0.8 s flash is still alive, so the stop
  // action has to wait. At 0.9 s both are done.
  Seconds(0.6f);
  EXPECT_TRUE(sparks->IsStopped());
  EXPECT_TRUE(hit->ActiveSelf()) << "a child is still showing";
  Seconds(0.3f);
  EXPECT_FALSE(hit->ActiveSelf());
  // Pooling: showing it again plays it again; it hides itself again when done.
  hit->SetActive(true);
  EXPECT_TRUE(sparks->IsPlaying());
  Frames(1, 0.02f);
  EXPECT_EQ(sparks->ParticleCount(), 12);
  Seconds(1.0f);
  EXPECT_FALSE(hit->ActiveSelf());
}

TEST_F(ParticleSystemTest, StopActionDestroy_RemovesTheNode) {
  Node* n = Node::Create("Puff");
  Spark(n)->stopAction = ParticleSystem::StopAction::Destroy;
  // The Ref turns empty when the node is destroyed, while the plain pointer n would dangle.
  Ref<Node> ref(n);
  Seconds(1.0f);
  EXPECT_FALSE(ref);
}

TEST_F(ParticleSystemTest, LoopingBursts_FireOncePerCycle) {
  Node* n = Node::Create("Pulse");
  auto* p = n->AddComponent<ParticleSystem>();
  p->duration = 0.5f;
  p->rateOverTime = 0.0f;
  p->bursts = {{0.1f, 5, 2, 0.1f}};  // 5 at 0.1 and 5 at 0.2 of every cycle
  // Longer than the test runs, so no particle dies and the count equals everything emitted: 6
  // bursts of 5 make 30.
  p->startLifetime = {10.0f, 10.0f};
  Seconds(1.24f, 0.01f);  // cycles at 0, 0.5 and 1.0: bursts at .1 .2 .6 .7 1.1 1.2
  EXPECT_EQ(p->ParticleCount(), 30);
  // Clearing the particles and playing again restarts the cycle at 0, so the count below holds
  // only the two bursts of the new cycle.
  p->Stop(true, true);
  p->Play();
  Frames(1, 0.3f);  // one long frame covers both bursts of the first cycle
  EXPECT_EQ(p->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehind_LocalOnesFollow) {
  Node* world = Node::Create("World");
  Node* local = Node::Create("Local");
  ParticleService::BillboardSink sink;
  for (Node* n : {world, local}) {
    auto* p = n->AddComponent<ParticleSystem>();
    // A point shape and zero speed keep each particle where it was born, so a change in x can come
    // only from moving the node.
    p->shape = ParticleSystem::Shape::Point;
    p->startSpeed = {0.0f, 0.0f};
    p->rateOverTime = 0.0f;
    p->bursts = {{0.0f, 1, 1, 0.0f}};
    p->startLifetime = {5.0f, 5.0f};
    p->simulationSpace = n == world ? ParticleSystem::Space::World : ParticleSystem::Space::Local;
  }
  // The particles must exist before the nodes move; born afterwards, both would be at x = 10.
  Frames(1, 0.02f);
  world->SetPosition({10, 0, 0});
  local->SetPosition({10, 0, 0});
  Frames(1, 0.02f);
  std::vector<Billboard> w, l;
  world->GetComponent<ParticleSystem>()->AppendBillboards(w);
  local->GetComponent<ParticleSystem>()->AppendBillboards(l);
  ASSERT_EQ(w.size(), 1u);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NEAR(w[0].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(l[0].position.x, 10.0f, 1e-4f);
  // The service gathers the billboards of both systems in its frame, one from each.
  EXPECT_EQ(service.LastBillboards().size(), 2u);
}

TEST_F(ParticleSystemTest, GravityAndCurvesShapeTheBillboards) {
  Node* n = Node::Create("Drop");
  auto* p = n->AddComponent<ParticleSystem>();
  p->shape = ParticleSystem::Shape::Point;
  p->startSpeed = {0.0f, 0.0f};
  p->rateOverTime = 0.0f;
  p->bursts = {{0.0f, 1, 1, 0.0f}};
  p->startLifetime = {1.0f, 1.0f};
  p->startSize = {2.0f, 2.0f};
  p->gravity = {0, -10, 0};
  p->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  p->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}};
  Seconds(0.5f, 0.01f);
  std::vector<Billboard> b;
  p->AppendBillboards(b);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0].position.y, -0.5f * 10 * 0.25f, 0.1f);  // fell about 1.25
  // Halfway through life the size curve gives 0.5, and 0.5 times the start size 2 is 1. Alpha and
  // green also fade from 1 to 0, so both are near 0.5.
  EXPECT_NEAR(b[0].size, 1.0f, 0.05f);
  EXPECT_NEAR(b[0].color.a, 0.5f, 0.03f);
  EXPECT_NEAR(b[0].color.g, 0.5f, 0.03f);
}

TEST_F(ParticleSystemTest, TimeScaleZero_FreezesEffects) {
  Node* n = Node::Create("Spark");
  ParticleSystem* p = Spark(n);
  Frames(1, 0.02f);
  Time::SetTimeScale(0.0f);
  // Four times the sparks' life of 0.5 s, so all 12 would be gone if time were running.
  Seconds(2.0f);
  EXPECT_EQ(p->ParticleCount(), 12);
  // The time scale is static and not part of the fixture, so the test puts it back itself.
  Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, MaxParticles_CapsEmission) {
  Node* n = Node::Create("Storm");
  auto* p = n->AddComponent<ParticleSystem>();
  p->rateOverTime = 10000.0f;
  p->maxParticles = 50;
  p->startLifetime = {10.0f, 10.0f};
  // The rate alone would give about 2000 particles in this time.
  Seconds(0.2f);
  EXPECT_EQ(p->ParticleCount(), 50);
  p->maxParticles = -3;  // nonsense is clamped, never a crash
  // Adds nothing under the clamped limit, and the 50 already alive stay.
  p->Emit(5);
  EXPECT_EQ(p->ParticleCount(), 50);
}

}  // namespace
}  // namespace arena::test
