#pragma once
// Small gameplay scenes for the match flow tests: a fresh engine with physics and animation,
// an offline or online match controller with the real screens around it, seven spawn points
// on a row, and enemy templates that record the order and place of their creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/match/MatchScreens.h"
#include "fighters/Player.h"
#include "match/EndGamePanel.h"
#include "match/GameManager.h"
#include "offline/OfflineWorld.h"
#include "platform/anim/AnimationService.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"

namespace arena::test {

// Records each enemy copy as it is created: its template and its spawn point.
struct Spawned {
  std::string name;
  int point = -1;
};
inline std::vector<Spawned>& SpawnLog() {
  static std::vector<Spawned> log;
  return log;
}
class SpawnRecorder : public Component {
 public:
  std::string name;

 protected:
  void OnCreate() override { SpawnLog().push_back({name, static_cast<int>(GetNode()->Position().x / 10.0f + 0.5f)}); }
};

class MatchFlowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kPoints = 7;

  MatchFlowTest() {
    engine.AddService(&physics);
    engine.AddService(&animation);
  }
  void SetUp() override {
    Prefs::DeleteAll();
    Random::SetSeed(99);
    Time::SetTimeScale(1);
    SpawnLog().clear();
    for (const char* name : {"Z", "B1", "B2", "B3", "B4"})
      Scene::RegisterTemplate(name, [name] {
        Node* n = Node::Create(name);
        n->AddComponent<SpawnRecorder>()->name = name;
        return n;
      });
    RegisterEnemy("EnemyZ", Enemy::Type::Zombie);
    RegisterEnemy("EnemyB", Enemy::Type::Boss2);
  }
  void TearDown() override {
    Scene::DestroyEverything();
    Time::SetTimeScale(1);
    Prefs::DeleteAll();
  }

  // A real enemy with the layout the enemy logic relies on (see OfflineWorld.h).
  static void RegisterEnemy(const std::string& name, Enemy::Type type) {
    Scene::RegisterTemplate(name, [name, type] {
      Node* root = Node::Create(name);
      root->AddComponent<SpawnRecorder>()->name = name;
      Enemy* e = root->AddComponent<Enemy>();
      e->type = type;
      root->AddComponent<Animator>(TestEnemyController());
      root->AddComponent<Rigidbody>()->SetKinematic(true);
      Node::Create("Shadow", root);
      Node* body = Node::Create("Body", root);
      body->SetTag("Enemy");
      Node* box = Node::Create("AttackBox", root);
      box->SetTag("AttackBox");
      box->AddComponent<BoxCollider>(glm::vec3(1.0f), glm::vec3(0, 1, 1), true)->SetEnabled(false);
      Node::Create("PositionHit", root);
      Node::Create("Ornament", root);
      return root;
    });
  }

  // An offline controller in Playing with its banner, pause panel, overlay and result
  // screens, seven spawn points at x = 0, 10, ... 60, one zombie and four boss templates.
  GameManager* Offline() {
    Scene::BuildScope build;
    gm = Node::Create("GameManager")->AddComponent<GameManager>();
    gm->statusNetwork = GameManager::StatusNetwork::Offline;
    gm->statusGame = GameManager::StatusGame::Playing;
    gm->listZombie = {"Z"};
    gm->listBoss = {"B1", "B2", "B3", "B4"};
    for (int i = 0; i < kPoints; ++i) gm->listPositionSpawn.push_back({{10.0f * i, 0, 0}, {0, 0, 0}});
    gm->timeGameplayText = Node::Create("Clock")->AddComponent<Label>();
    MatchScreens::BuildCommon(*gm);
    MatchScreens::BuildOfflineResults(*gm);
    return gm;
  }
  GameManager* Online() {
    Scene::BuildScope build;
    gm = Node::Create("GameManager")->AddComponent<GameManager>();
    gm->statusNetwork = GameManager::StatusNetwork::Online;
    MatchScreens::BuildCommon(*gm);
    MatchScreens::BuildOnlineResult(*gm);
    return gm;
  }
  // A fighter whose own logic is off: only its fields are read.
  Player* Fighter(int countKilled, int idPlayer = 0) {
    Node* n = Node::Create("Fighter");
    Player* p = n->AddComponent<Player>();
    p->SetEnabled(false);
    p->countKilled = countKilled;
    p->idPlayer = idPlayer;
    return p;
  }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  static std::string Text(const char* path) {
    Node* n = Scene::Find(path);
    Label* l = n ? n->GetComponentInChildren<Label>(true) : nullptr;
    return l ? l->Text() : "<no label at " + std::string(path) + ">";
  }
  static bool Shown(const char* path) {
    Node* n = Scene::Find(path);
    return n && n->ActiveInHierarchy();
  }

  PhysicsWorld physics;
  AnimationService animation;
  Engine engine;
  GameManager* gm = nullptr;
};

}  // namespace arena::test
