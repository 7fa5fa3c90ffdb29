// Engine overhead per component per frame: 10,000 live components with per-frame and
// physics steps. Reported as time per component per frame (one frame = 1/60 s, which
// runs 0-1 physics steps; the benchmark counts both kinds of step).
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace {
using namespace arena;

class Ticker : public Component {
 public:
  int updates = 0;
  int steps = 0;

 protected:
  void OnUpdate() override { ++updates; }
  void OnPhysicsStep() override { ++steps; }
};

void BM_FrameWithComponents(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count / 10; ++i) {
    Node* parent = Node::Create("Group");
    for (int j = 0; j < 10; ++j) Node::Create("Item", parent)->AddComponent<Ticker>();
  }
  engine.RunFrame(0.02f);
  for (auto _ : state) engine.RunFrame(0.02f);  // one physics step and one per-frame step each
  // Seconds per component per frame (printed with an SI suffix: "12n" is 12 ns).
  state.counters["per_component_frame"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  Engine engine;
  Scene::RegisterTemplate("BenchItem", [] {
    Node* n = Node::Create("BenchItem");
    n->AddComponent<Ticker>();
    Node::Create("Child", n)->AddComponent<Ticker>();
    return n;
  });
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) Destroy(Scene::Instantiate("BenchItem"));
    engine.RunFrame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateAndDestroy);
}  // namespace
