// One physics step of an arena: 100 running fighters (a body with a solid capsule, a body
// trigger and a weapon trigger on a child) and 100 pick-up triggers on a 100 x 100 floor,
// 300 trigger volumes in all. Goal: well under the 20 ms of a step (a frame is 16.7 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace arena {
namespace {

// Runs in a direction that turns slowly, like a fighter steered by a player or a bot.
class Runner : public Component {
 public:
  float heading = 0;
  float turn = 0;
  int hits = 0;

 protected:
  void OnPhysicsStep() override {
    heading += turn * 0.02f;
    const glm::vec3 p = GetNode()->Position();
    if (std::abs(p.x) > 45 || std::abs(p.z) > 45) heading = std::atan2(-p.x, -p.z);  // back to the middle
    auto* rb = GetComponent<Rigidbody>();
    rb->SetVelocity(glm::vec3(std::sin(heading), 0, std::cos(heading)) * 6.0f + glm::vec3(0, rb->Velocity().y, 0));
  }
  void OnTriggerEnter(Collider&) override { ++hits; }
};

void BuildArena() {
  Node* floor = Node::Create("Floor");
  floor->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>(glm::vec3(100, 1, 100));
  for (int i = 0; i < 100; ++i) {
    Node* f = Node::Create("Fighter");
    f->SetTag("Player");
    f->SetPosition({Random::Range(-40.0f, 40.0f), 0.05f, Random::Range(-40.0f, 40.0f)});
    auto* rb = f->AddComponent<Rigidbody>(70.0f);
    rb->SetFreezeRotation(true);
    f->AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0, 0.9f, 0));
    f->AddComponent<CapsuleCollider>(0.55f, 2.0f, glm::vec3(0, 1.0f, 0), true);
    auto* runner = f->AddComponent<Runner>();
    runner->heading = Random::Range(0.0f, 6.28f);
    runner->turn = Random::Range(-1.0f, 1.0f);
    Node* weapon = Node::Create("Weapon", f);
    weapon->SetLocalPosition({0.3f, 1.2f, 0.8f});
    weapon->AddComponent<BoxCollider>(glm::vec3(0.15f, 0.15f, 1.2f), glm::vec3(0.0f), true);
  }
  for (int i = 0; i < 100; ++i) {
    Node* pick = Node::Create("PickUp");
    pick->SetPosition({Random::Range(-45.0f, 45.0f), 0.6f, Random::Range(-45.0f, 45.0f)});
    pick->AddComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), true);
  }
}

void BM_PhysicsStep_100Bodies300Triggers(benchmark::State& state) {
  Engine engine;
  PhysicsWorld physics;
  engine.AddService(&physics);
  Random::SetSeed(7);
  BuildArena();
  for (int i = 0; i < 50; ++i) engine.RunFrame(0.02f);  // settle on the floor
  long steps = 0;
  for (auto _ : state) {
    engine.RunFrame(0.02f);  // exactly one physics step
    ++steps;
  }
  int hits = 0;
  for (Runner* r : FindAll<Runner>()) hits += r->hits;
  state.counters["bodies"] = static_cast<double>(physics.BodyCount());
  state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
  state.counters["entries/step"] = steps ? static_cast<double>(hits) / static_cast<double>(steps + 50) : 0.0;
}
BENCHMARK(BM_PhysicsStep_100Bodies300Triggers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
