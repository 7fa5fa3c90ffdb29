/*
 * Lets tests check in which order the engine calls a component. Recorder appends strings such as
 * "a.create" to a log shared by the whole program, and IndexOf finds their places in it. The
 * fixture empties that log around each test and owns the engine, whose frames the test advances
 * itself.
 */
#pragma once
// Small scenes for engine tests: a component that records every step it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace arena::test {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : label(std::move(label)) {}
  std::string label;
  int updates = 0;
  int physicsSteps = 0;

 protected:
  void OnCreate() override { Events().push_back(label + ".create"); }
  void OnActivate() override { Events().push_back(label + ".activate"); }
  void OnDeactivate() override { Events().push_back(label + ".deactivate"); }
  void OnStart() override { Events().push_back(label + ".start"); }
  void OnUpdate() override {
    // Only the first update is logged, so long runs don't flood the log; later ones just raise the
    // counter.
    if (updates++ == 0) Events().push_back(label + ".update");
  }
  void OnPhysicsStep() override { ++physicsSteps; }
  void OnDestroy() override { Events().push_back(label + ".destroy"); }
};

// A fresh engine per test; frames of 1/60 s.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  void TearDown() override { Events().clear(); }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  Engine engine;
};

// Returns the first match, or -1 if the event never happened. As -1 is less than every index, rule
// it out before comparing order.
inline int IndexOf(const std::string& event) {
  const auto& e = Events();
  for (size_t i = 0; i < e.size(); ++i)
    if (e[i] == event) return static_cast<int>(i);
  return -1;
}

}  // namespace arena::test
