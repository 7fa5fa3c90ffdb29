// Determinism: a scripted offline match (level 1, the autoplay brain at the controls, a fixed
// seed and frame time) played by two game clients side by side in one process, each in its
// own world, ends in the same state; and that state is the one recorded below.
//
// The golden hash changes whenever the match plays differently. When a change is intended,
// update kGoldenHash in the same commit and say in its message why the match now plays
// differently; an unannounced change of behaviour fails here.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "fighters/Player.h"
#include "match/AutoplayBrain.h"
#include "match/GameManager.h"
#include "match/offline/Enemy.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "tests/content/SideBySide.h"

namespace arena::test {
namespace {

constexpr uint64_t kSeed = 20261224;
constexpr int kFrames = 60 * 40;  // 40 s of play at 1/60 s
// The state hash of the scripted match below (see the top of this file before changing it).
constexpr uint64_t kGoldenHash = 0x7a7197a5599f6ea2ull;

#if defined(__aarch64__)
// ARM64 keeps its own record. On one architecture the match plays the same in every build (the
// ARM64 build keeps the compiler from fusing multiply-adds in our code, which otherwise changed
// the result from one set of build flags to the next). Across architectures it cannot: physics,
// navigation and the C library's maths are the distribution's builds for each CPU (fused on
// ARM64), so a result can differ in its last bit, and over 40 s of fighting the match then takes
// another course. The ARM64 record names the record above that it was measured beside: after an
// announced change of play (a new kGoldenHash) and until the ARM64 value is measured again
// (`bash scripts/cross-arm64.sh --bounded -- -R Determinism -V` prints it), ARM64 skips the
// comparison with a notice; the two worlds must still agree.
constexpr uint64_t kGoldenHashArm64 = 0xaa53f5f43db5f699ull;
constexpr uint64_t kGoldenHashArm64MeasuredBeside = 0x7a7197a5599f6ea2ull;
#endif

// FNV-1a over the values that make up the state of a match.
// Every live node's name, activity and pose in tree order; every fighter's and enemy's health
// and state; the match controller's counters.
void HashTree(Node* node, StateHash& h) {
  h.Add(node->Name());
  h.Add(uint64_t{node->ActiveSelf()});
  h.Add(node->Position());
  for (Node* child : node->Children()) HashTree(child, h);
}

uint64_t HashWorld() {
  StateHash h;
  for (Node* root : Scene::Roots()) HashTree(root, h);
  for (Player* p : FindAll<Player>()) {
    h.Add(p->hp);
    h.Add(p->armor);
    h.Add(uint64_t{p->isDeath});
    h.Add(static_cast<uint64_t>(p->countKilled));
  }
  for (Enemy* e : FindAll<Enemy>()) {
    h.Add(e->hp);
    h.Add(uint64_t{e->isDeath});
  }
  if (GameManager* gm = GameManager::Instance) {
    h.Add(static_cast<uint64_t>(gm->statusGame));
    h.Add(static_cast<uint64_t>(gm->zombieKilled));
    h.Add(static_cast<uint64_t>(gm->bossKilled));
    h.Add(static_cast<uint64_t>(gm->currentWave));
    h.Add(static_cast<uint64_t>(gm->countIDZombie));
    h.Add(gm->timePlayingGameOffline);
  }
  return h.Value();
}

TEST(Determinism, AScriptedOfflineMatchEndsInTheSameStateInTwoWorldsAndMatchesTheRecord) {
  AutoplayBrain::enabled = true;  // the offline scene gives the local fighter its brain
  GameClients game;
  GameClient& first = game.Add("First");
  GameClient& second = game.Add("Second");
  for (GameClient* c : {&first, &second}) StartLevel(*c, kSeed, 0);
  game.Step(kFrames);  // both matches advance frame by frame, interleaved
  AutoplayBrain::enabled = false;

  const uint64_t a = first.With(HashWorld);
  const uint64_t b = second.With(HashWorld);
  const int kills = first.With([] { return GameManager::Instance ? GameManager::Instance->zombieKilled : -1; });
  EXPECT_EQ(a, b) << "the same match played differently in two worlds; seed " << kSeed;
  EXPECT_GT(kills, 0) << "the scripted match should see fighting; seed " << kSeed;
  uint64_t golden = kGoldenHash;
#if defined(__aarch64__)
  if (kGoldenHashArm64MeasuredBeside != kGoldenHash)
    GTEST_SKIP() << "the ARM64 record was measured beside another x86-64 record; this build ends in state 0x"
                 << std::hex << a << " (see kGoldenHashArm64)";
  golden = kGoldenHashArm64;
#endif
  EXPECT_EQ(a, golden) << "the scripted match now ends in state 0x" << std::hex << a
                       << " (see the top of this file); seed " << std::dec << kSeed;
}

}  // namespace
}  // namespace arena::test
