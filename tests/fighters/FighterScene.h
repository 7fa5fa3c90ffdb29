#pragma once
// A small offline (or online) match scene for fighter tests: the engine with animation,
// physics and effects, a match controller, a follow camera, the on-screen skill and defense
// buttons with their fills, a ground, and fighters made from the real templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/fighters/FighterTemplates.h"
#include "fighters/CameraFollow.h"
#include "fighters/EnemyStrikeSource.h"
#include "fighters/FighterNetwork.h"
#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleService.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena::test {

// A zombie stand-in: the object whose child "AttackBox" strikes for `damage`.
class FakeEnemy : public Component, public EnemyStrikeSource {
 public:
  explicit FakeEnemy(float damage) : damage(damage) {}
  float damage;
  float StrikeDamage() const override { return damage; }
};

// A network view that records the calls and runs those aimed at everyone here at once.
class FakeView : public Component, public FighterNetwork {
 public:
  int viewId = 1001;
  bool mine = true;
  bool master = true;
  struct Sent {
    std::string method;
    net::NetArgs args;
  };
  std::vector<Sent> sent;
  int ViewId() const override { return viewId; }
  bool IsMine() const override { return mine; }
  bool IsMasterClient() const override { return master; }
  void Call(const std::string& method, net::CallTarget target, net::NetArgs args) override {
    sent.push_back({method, args});
    if (target == net::CallTarget::All)
      if (Player* p = GetComponent<Player>()) p->ReceiveCall(method, args);
  }
  void NetworkDestroy() override { Destroy(GetNode()); }
  int Count(const std::string& method) const {
    int n = 0;
    for (const Sent& s : sent) n += s.method == method;
    return n;
  }
};

class FighterScene : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    Prefs::DeleteAll();
    SaveData::WriteBaseRatings();
    Input::Reset();
    engine.AddService(&animation);
    engine.AddService(&particles);
    physics = std::make_unique<PhysicsWorld>();
    engine.AddService(physics.get());
    FighterTemplates::Register();
  }
  void TearDown() override {
    Scene::DestroyEverything();
    engine.RemoveService(physics.get());
    physics.reset();
    engine.RemoveService(&particles);
    engine.RemoveService(&animation);
    Input::Reset();
    Prefs::DeleteAll();
  }

  // The match controller, camera, buttons and ground.
  void BuildMatch(bool online = false) {
    Scene::BuildScope build;
    Node* managers = Node::Create("GameManager");
    gm = managers->AddComponent<GameManager>();
    gm->statusNetwork = online ? GameManager::StatusNetwork::Online : GameManager::StatusNetwork::Offline;
    gm->statusGame = GameManager::StatusGame::Playing;
    Node* cam = Node::Create("CameraFollow");
    camera = cam->AddComponent<CameraFollow>();
    gm->cameraFollow = camera;
    gm->attackButton1 = MakeButton("Attack1");
    gm->attackButton2 = MakeButton("Attack2");
    gm->defenseButton = MakeButton("Defense");
    Node* ground = Node::Create("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(glm::vec3(200, 1, 200));
  }

  Button* MakeButton(const std::string& name) {
    Node* n = Node::Create(name);
    n->AddComponent<RectTransform>();
    auto* b = n->AddComponent<Button>();
    Node* ready = Node::Create("Ready", n);  // child 0: the ready highlight
    ready->AddComponent<RectTransform>();
    Node* fill = Node::Create("Fill", n);  // child 1: the cool-down fill
    fill->AddComponent<RectTransform>();
    fill->AddComponent<Image>();
    Node::Create("Ready", fill);  // the fill's own child 0: its ready highlight
    return b;
  }

  // A fighter from the real templates at a pose; its start runs in the next frame.
  Player* Spawn(int idCharacter, glm::vec3 position = glm::vec3(0.0f), int idPlayer = 0, bool isAI = false,
                float yaw = 0.0f) {
    const std::string name =
        isAI ? FighterTemplates::AITemplate(idCharacter) : FighterTemplates::PlayerTemplate(idCharacter);
    Node* node = Scene::Instantiate(name, position, EulerToQuat({0, yaw, 0}));
    Player* p = node->GetComponent<Player>();
    p->idPlayer = idPlayer;
    p->positionSpawn = position;
    return p;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
  }
  // Runs frames until `seconds` of physics time have passed since the start of the test.
  void RunUntil(float seconds) {
    while (static_cast<float>(engine.PhysicsStepCount()) * kStep < seconds - 1e-4f) engine.RunFrame(kStep);
  }
  float Now() const { return static_cast<float>(engine.PhysicsStepCount()) * kStep; }

  Node* ButtonFill(Button* b) { return b->GetNode()->GetChild(1); }
  float FillOf(Button* b) { return ButtonFill(b)->GetComponent<Image>()->FillAmount(); }

  Engine engine;
  AnimationService animation;
  ParticleService particles;
  std::unique_ptr<PhysicsWorld> physics;
  GameManager* gm = nullptr;
  CameraFollow* camera = nullptr;
};

}  // namespace arena::test
