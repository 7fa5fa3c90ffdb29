// Navigation figures: building the mesh of a 100 x 100 arena with 30 box obstacles, and
// one crowd update of 100 agents walking to random destinations on it (goal: at most
// 1 ms per update on one core).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"

namespace arena {
namespace {

// The fixed seed gives both benchmarks the same obstacles. Random draws made after this call
// continue the same sequence, so adding one here also moves the agents' points.
void BuildArena() {
  Random::SetSeed(11);
  Node* arena = Node::Create("Arena");
  arena->AddComponent<NavMeshSource>();
  Node* floor = Node::Create("Floor", arena);
  // The floor is 1 thick, so a centre at -0.5 puts its top at y = 0, the height RandomPoint uses.
  floor->SetLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>(glm::vec3(100, 1, 100));
  for (int i = 0; i < 30; ++i) {
    Node* box = Node::Create("Obstacle", arena);
    const glm::vec3 size(Random::Range(1.0f, 6.0f), Random::Range(1.0f, 4.0f), Random::Range(1.0f, 6.0f));
    // Half the height as y rests the box on the floor: a box 3 high is centred at 1.5. A 6 x 6
    // base reaches about 4.24 from its centre, so at any angle a box centred within 45 stays on
    // the floor, which ends at 50.
    box->SetLocalPosition({Random::Range(-45.0f, 45.0f), size.y * 0.5f, Random::Range(-45.0f, 45.0f)});
    box->SetLocalEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
    box->AddComponent<BoxCollider>(size);
  }
}

glm::vec3 RandomPoint() { return {Random::Range(-45.0f, 45.0f), 0, Random::Range(-45.0f, 45.0f)}; }

void BM_NavMeshBuild_100x100_30Obstacles(benchmark::State& state) {
  Engine engine;
  NavigationWorld nav;
  BuildArena();
  // The arena is built once outside the loop, so each iteration times only a mesh build from the
  // same colliders.
  for (auto _ : state) {
    if (!nav.BuildNavMesh()) state.SkipWithError(nav.LastError().c_str());
  }
  state.counters["polygons"] = nav.Mesh().PolygonCount();
}
BENCHMARK(BM_NavMeshBuild_100x100_30Obstacles)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate_100Agents(benchmark::State& state) {
  Engine engine;
  NavigationWorld nav;
  BuildArena();
  if (!nav.BuildNavMesh()) state.SkipWithError(nav.LastError().c_str());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 100; ++i) {
    Node* n = Node::Create("Agent");
    n->SetPosition(RandomPoint());
    auto* a = n->AddComponent<NavMeshAgent>();
    a->speed = 6.0f;
    // The benchmark argument, 0 to 3, is the only setting that differs between the four runs.
    a->avoidanceQuality = static_cast<int>(state.range(0));
    agents.push_back(a);
  }
  // Agents still more than 1 unit from their goal keep it; the others get a new one, which keeps
  // the crowd walking.
  auto retarget = [&] {
    for (NavMeshAgent* a : agents)
      if (!a->HasDestination() || a->RemainingDistance() < 1.0f) a->SetDestination(RandomPoint());
  };
  retarget();
  for (int i = 0; i < 60; ++i) nav.UpdateCrowd(1.0f / 60.0f);  // paths found, everyone walking
  long frames = 0;
  for (auto _ : state) {
    nav.UpdateCrowd(1.0f / 60.0f);
    // Every 30 updates is half a simulated second, about 3 units at speed 6. The timer is paused
    // so that choosing new destinations is not charged to the crowd update.
    if (++frames % 30 == 0) {
      state.PauseTiming();
      retarget();
      state.ResumeTiming();
    }
  }
  // A count below 100 means some agents were off the mesh when the run ended.
  int onMesh = 0;
  for (NavMeshAgent* a : agents) onMesh += a->IsOnNavMesh();
  state.counters["agents"] = onMesh;
}
BENCHMARK(BM_CrowdUpdate_100Agents)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("quality")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
