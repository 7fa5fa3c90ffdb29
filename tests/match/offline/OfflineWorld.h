#pragma once
// Small offline scenes for the enemy and objective tests: a fresh engine with physics and
// animation, a match controller that records what the offline flow is asked to do, a
// fighter, and enemies built from a test template with the layout the enemy relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fighters/ExplosionEffect.h"
#include "fighters/Player.h"
#include "fighters/Weapon.h"
#include "match/GameManager.h"
#include "match/offline/Enemy.h"
#include "match/offline/EnemyMeshCollider.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena::test {

// Records the calls enemies, portals and the map builder make into the offline flow.
class RecordingGameManager : public GameManager {
 public:
  std::vector<int> ordered;  // sizes passed to CreateMultiZombie
  int waves = 0;             // HandleWave calls
  int sparks = 0;            // CreateEffectHit calls
  void CreateMultiZombie(int size) override { ordered.push_back(size); }
  void HandleWave() override { ++waves; }
  void CreateEffectHit(Node*) override { ++sparks; }
};

inline std::shared_ptr<const AnimatorController> TestEnemyController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    for (const char* p : {"Walk", "Run", "Attack", "Skill"}) c->AddBool(p);
    auto& base = c->AddLayer("Base");
    for (const char* s : {"IdleNormal", "IdleBattle", "WalkFWD", "Run"}) base.AddState(s, 1.0f, true);
    for (const char* s : {"Attack01", "Attack02", "Attack03", "Die", "Death_01", "Death_02"}) base.AddState(s, 1.0f);
    base.defaultState = "IdleNormal";
    base.AddTransition("IdleNormal", "Attack02").When("Skill", true);
    auto& hit = c->AddLayer("Hit");
    hit.AddState("Empty", 1.0f, true);
    hit.AddState("Hit", 0.5f);
    hit.defaultState = "Empty";
    hit.AddTransition("Hit", "Empty").ExitTime(1.0f).Fade(0.0f);
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

// A label under a RectTransform (what the counters and displays bind).
inline Label* MakeLabel(const std::string& name, Node* parent) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<RectTransform>();
  return n->AddComponent<Label>();
}

inline Node* MakeBar(const std::string& name, Node* parent) {
  Node* back = Node::Create(name, parent);
  back->AddComponent<RectTransform>();
  Node::Create("Fill", back)->AddComponent<RectTransform>();
  return back;
}

class OfflineWorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  OfflineWorldTest() {
    engine.AddService(&physics);
    engine.AddService(&animation);
  }

  void SetUp() override {
    Prefs::DeleteAll();
    Random::SetSeed(1234);
    Node* n = Node::Create("GameManager");
    gm = n->AddComponent<RecordingGameManager>();
    gm->statusNetwork = GameManager::StatusNetwork::Offline;
    gm->statusGame = GameManager::StatusGame::Playing;
  }
  void TearDown() override {
    Scene::DestroyEverything();
    Prefs::DeleteAll();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  // A fighter standing at `at`; its own logic is switched off unless `live`.
  Player* Fighter(const glm::vec3& at, bool live = false) {
    Node* n = Node::Create("Fighter");
    n->SetTag("Player");
    n->SetPosition(at);
    Player* p = n->AddComponent<Player>();
    p->isMainPlayer = true;
    if (!live) p->SetEnabled(false);
    gm->mainPlayer = p;
    return p;
  }

  // An enemy built the way the match controller builds one: a template copy at a pose.
  Enemy* MakeEnemy(Enemy::Type type, const glm::vec3& at, Enemy::Status status = Enemy::Status::Idle) {
    const std::string name = "TestEnemy";
    Scene::RegisterTemplate(name, [type, status] {
      Node* root = Node::Create("Enemy");
      Enemy* e = root->AddComponent<Enemy>();
      e->type = type;
      e->status = status;
      root->AddComponent<Animator>(TestEnemyController());
      root->AddComponent<Rigidbody>()->SetKinematic(true);
      Node::Create("Shadow", root);
      Node* body = Node::Create("Body", root);
      body->SetTag("Enemy");
      body->AddComponent<CapsuleCollider>(0.5f, 2.0f, glm::vec3(0, 1, 0), true);
      body->AddComponent<EnemyMeshCollider>();
      Node* box = Node::Create("AttackBox", root);
      box->SetTag("AttackBox");
      auto* volume = box->AddComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0, 1, 1), true);
      volume->SetEnabled(false);
      Node::Create("PositionHit", root);
      Node* effect = Node::Create("SkillEffect", root);
      effect->AddComponent<BoxCollider>(glm::vec3(2.0f), glm::vec3(0.0f), true)->SetEnabled(false);
      effect->SetActive(false);
      Node* canvas = Node::Create("Canvas", root);
      Node* group = Node::Create("Group", canvas);
      MakeLabel("Name", group);
      MakeBar("Health", group);
      MakeBar("Skill", group);
      return root;
    });
    Node* n = Scene::Instantiate(name, at, glm::quat(1, 0, 0, 0));
    return n->GetComponent<Enemy>();
  }

  // A volume carrying a weapon or a skill effect of `owner`, held by a kinematic body.
  Node* Striker(Player* owner, bool weapon, bool explosion, const glm::vec3& at) {
    Node* n = Node::Create("Striker");
    n->SetPosition(at);
    n->AddComponent<Rigidbody>()->SetKinematic(true);
    n->AddComponent<BoxCollider>(glm::vec3(0.5f), glm::vec3(0.0f), true);
    if (weapon) n->AddComponent<Weapon>()->player = owner;
    if (explosion) n->AddComponent<ExplosionEffect>()->player = owner;
    return n;
  }

  static bool AttackBoxOpen(Enemy* e) {
    auto* box = e->GetNode()->FindChild("AttackBox")->GetComponent<BoxCollider>();
    return box->Enabled();
  }
  static void CloseAttackBox(Enemy* e) {
    e->GetNode()->FindChild("AttackBox")->GetComponent<BoxCollider>()->SetEnabled(false);
  }

  // The services outlive the engine that drives them.
  PhysicsWorld physics;
  AnimationService animation;
  Engine engine;
  RecordingGameManager* gm = nullptr;
};

}  // namespace arena::test
