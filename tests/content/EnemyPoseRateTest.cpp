// Far and unseen enemies are posed less often, and the match plays exactly the same: one
// scripted offline match (the autoplay brain at the controls, a fixed seed and frame time) run
// in two worlds side by side, one of them posing every enemy every frame, keeps the same
// fighters, enemies, animation states and counters frame by frame. Only enemy bones may
// differ, and they do in some frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "fighters/Player.h"
#include "match/AutoplayBrain.h"
#include "match/GameManager.h"
#include "match/offline/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "tests/content/SideBySide.h"

namespace arena::test {
namespace {

constexpr uint64_t kSeed = 20261225;
constexpr int kFrames = 60 * 25;

// Every live node's name, activity and place, leaving out what lies under an enemy's rig.
void AddTree(const Node* node, bool inEnemy, StateHash& h) {
  inEnemy = inEnemy || node->GetComponent<Enemy>();
  h.Add(node->Name());
  h.Add(uint64_t{node->ActiveSelf()});
  if (inEnemy && node->Name() == "Rig") return;
  h.Add(node->Position());
  for (const Node* child : node->Children()) AddTree(child, inEnemy, h);
}

void AddBones(const Node* node, StateHash& h) {
  h.Add(node->Position());
  for (const Node* child : node->Children()) AddBones(child, h);
}

// The play: nodes but enemy bones, health, deaths, animation states, the match's counters.
uint64_t Play() {
  StateHash h;
  for (Node* root : Scene::Roots()) AddTree(root, false, h);
  for (Player* p : FindAll<Player>()) {
    h.Add(p->hp);
    h.Add(p->armor);
    h.Add(uint64_t{p->isDeath});
  }
  for (Enemy* e : FindAll<Enemy>()) {
    h.Add(e->hp);
    h.Add(uint64_t{e->isDeath});
  }
  for (Animator* a : FindAll<Animator>())
    for (int layer = 0; layer < a->LayerCount(); ++layer) {
      h.Add(a->CurrentStateName(layer));
      h.Add(a->NormalizedTime(layer));
    }
  if (GameManager* gm = GameManager::Instance) {
    h.Add(static_cast<uint64_t>(gm->zombieKilled));
    h.Add(static_cast<uint64_t>(gm->bossKilled));
  }
  return h.Value();
}

// The enemies' bones alone.
uint64_t EnemyBones() {
  StateHash h;
  for (Enemy* e : FindAll<Enemy>())
    if (const Node* rig = e->GetNode()->Find("Body/Rig")) AddBones(rig, h);
  return h.Value();
}

TEST(EnemyPoseRate, AMatchPlaysTheSameWhetherFarEnemiesArePosedEveryFrameOrLessOften) {
  std::printf("seed %llu\n", static_cast<unsigned long long>(kSeed));
  AutoplayBrain::enabled = true;
  GameClients game;
  GameClient& everyFrame = game.Add("EveryFrame");
  GameClient& paced = game.Add("Paced");
  for (GameClient* c : {&everyFrame, &paced}) StartLevel(*c, kSeed, 0);
  int bonesDiffer = 0, pacedEnemies = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    everyFrame.With([] {
      for (Animator* a : FindAll<Animator>()) a->culling = Animator::Culling::Always;
    });
    game.Step(1);
    const uint64_t a = everyFrame.With(Play), b = paced.With(Play);
    ASSERT_EQ(a, b) << "the match played differently at frame " << frame << "; seed " << kSeed;
    if (everyFrame.With(EnemyBones) != paced.With(EnemyBones)) ++bonesDiffer;
    pacedEnemies = std::max(pacedEnemies, paced.With([] {
      int n = 0;
      for (Enemy* e : FindAll<Enemy>())
        if (const Animator* an = e->GetComponent<Animator>(); an && an->culling == Animator::Culling::ByScreenSize) ++n;
      return n;
    }));
  }
  AutoplayBrain::enabled = false;
  const int kills = paced.With([] { return GameManager::Instance ? GameManager::Instance->zombieKilled : -1; });
  std::printf("kills %d, enemies paced by their size on screen %d, frames with enemy bones apart %d of %d\n", kills,
              pacedEnemies, bonesDiffer, kFrames);
  EXPECT_GT(kills, 0) << "the match should see fighting";
  EXPECT_GT(pacedEnemies, 0);
  EXPECT_GT(bonesDiffer, 0) << "some far or unseen enemy should have been posed less often";
}

}  // namespace
}  // namespace arena::test
