#pragma once
// Small physics scenes driven through the engine: a fresh engine and physics world per
// test, and a component that logs every contact callback its node hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace arena::test {

class ContactLog : public Component {
 public:
  struct Entry {
    bool trigger;
    std::string otherTag;
    std::string otherNode;
    long physicsStep;
    bool inPhysicsStep;
  };
  std::vector<Entry> entries;
  std::function<void(Collider&)> onEnter;  // optional reaction, run inside the callback

  int Count(bool trigger) const {
    int n = 0;
    for (const Entry& e : entries) n += e.trigger == trigger;
    return n;
  }

 protected:
  void OnTriggerEnter(Collider& other) override { Record(true, other); }
  void OnCollisionEnter(Collider& other) override { Record(false, other); }

 private:
  void Record(bool trigger, Collider& other) {
    entries.push_back({trigger, other.GetNode()->Tag(), other.GetNode()->Name(), Engine::Current()->PhysicsStepCount(),
                       Time::InPhysicsStep()});
    if (onEnter) onEnter(other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { engine.AddService(&physics); }

  // Frames of exactly one physics step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
  }

  Node* Floor() {
    Node* floor = Node::Create("Floor");
    floor->SetTag("Floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(40, 1, 40));
    return floor;
  }

  // A dynamic sphere body, gravity optional.
  Node* Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f, bool gravity = true) {
    Node* n = Node::Create(name);
    n->SetTag(name);
    n->SetPosition(at);
    auto* rb = n->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    n->AddComponent<SphereCollider>(radius);
    return n;
  }

  Node* Trigger(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    Node* n = Node::Create(name);
    n->SetTag(name);
    n->SetPosition(at);
    n->AddComponent<BoxCollider>(size, glm::vec3(0.0f), true);
    return n;
  }

  Engine engine;
  PhysicsWorld physics;  // destroyed first: it leaves the engine and detaches everything
};

}  // namespace arena::test
