#pragma once
// Small navigation scenes: a 20 x 20 floor (top at y = 0) marked as navigation geometry,
// optional box obstacles, and agents, driven through the engine at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/DebugDraw.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace arena::test {

inline float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class NavTest : public ::testing::Test {
 protected:
  NavTest() { engine.AddService(&nav); }

  Node* Arena(float size = 20.0f) {
    Node* arena = Node::Create("Arena");
    arena->AddComponent<NavMeshSource>();
    Node* floor = Node::Create("Floor", arena);
    floor->SetLocalPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(size, 1, size));
    return arena;
  }

  Node* Obstacle(Node* arena, const glm::vec3& center, const glm::vec3& size) {
    Node* box = Node::Create("Obstacle", arena);
    box->SetLocalPosition(center);
    box->AddComponent<BoxCollider>(size);
    return box;
  }

  NavMeshAgent* Agent(const std::string& name, const glm::vec3& at) {
    Node* n = Node::Create(name);
    n->SetPosition(at);
    return n->AddComponent<NavMeshAgent>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }

  Engine engine;
  NavigationWorld nav;  // destroyed first: it leaves the engine
};

}  // namespace arena::test
