/*
 * Checks how an offline enemy gets its strength, picks a target, swings, takes hits and dies, with
 * the world stepped frame by frame. The tests set the mode, wave or level on the shared manager
 * and in Prefs, make an enemy, run frames and then read its public fields, its animator and the
 * manager's counters. Settings that shape an enemy therefore come before MakeEnemy. Table-driven
 * tests reuse one world for all their rows, so each row sets up its own state again, and counters
 * that keep running are compared by difference.
 */
#include <gtest/gtest.h>

#include "OfflineWorld.h"
#include "match/offline/ProtectObject.h"
#include "save/PrefsKeys.h"

namespace arena::test {
namespace {

using Type = Enemy::Type;
using Status = Enemy::Status;
using TypeOffline = GameManager::TypeOffline;

class EnemyTest : public OfflineWorldTest {};

TEST_F(EnemyTest, SetUp_StrengthByLevelOrSurvivalWave) {
  struct Case {
    const char* name;
    Type type;
    bool survival;
    int progress;
    float hp, damage, swing;
  };
  // The two level rows for the zombie lie 300 hp and 15 damage apart over 30 levels, on average 10
  // hp and half a point of damage a level. In Survival, wave 3 gives 230 hp and 8 damage.
  const Case cases[] = {
      {"level 0 zombie", Type::Zombie, false, 0, 200, 5, 2},  {"level 30 zombie", Type::Zombie, false, 30, 500, 20, 2},
      {"level 10 boss", Type::Boss3, false, 10, 1500, 20, 1}, {"wave 3 zombie", Type::Zombie, true, 3, 230, 8, 2},
      {"wave 3 boss", Type::Boss1, true, 3, 1300, 16, 1},     {"wave 16 boss", Type::Boss6, true, 16, 2500, 35, 1},
  };
  for (const Case& c : cases) {
    gm->typeOffline = c.survival ? TypeOffline::Survival : TypeOffline::KillAll;
    gm->currentWave = c.survival ? c.progress : 1;
    // Level 99 is a decoy: if Survival took its strength from the level, the wave rows would not
    // match.
    Prefs::SetInt(PrefsKeys::Level, c.survival ? 99 : c.progress);  // Survival reads the wave only
    Enemy* e = MakeEnemy(c.type, {0, 0, 0});
    EXPECT_EQ(e->hp, c.hp) << c.name;
    EXPECT_EQ(e->maxHp, c.hp) << c.name;
    EXPECT_EQ(e->damageAttack, c.damage) << c.name;
    EXPECT_EQ(e->maxTimeAttack, c.swing) << c.name;
    EXPECT_EQ(e->timeAttack, c.swing) << c.name << ": the first swing needs no wait";
    EXPECT_EQ(e->speedRegenSP, 2) << c.name;
    Destroy(e->GetNode());
    Frames(1);
  }
}

// Swing moments of an enemy next to the fighter over `seconds`, closing the box after each
// as the fighter does when it is struck.
std::vector<float> SwingTimes(Enemy* e, float seconds, float frame, const std::function<void(float)>& each = {}) {
  std::vector<float> swings;
  const int frames = static_cast<int>(seconds / frame);
  // Counting from 1 stamps each swing with the time at the end of its frame, so a swing on the
  // very first frame is recorded at `frame` and not at 0.
  for (int i = 1; i <= frames; ++i) {
    Engine::Current()->RunFrame(frame);
    const float now = static_cast<float>(i) * frame;
    // Runs after the frame but before the box is read, so a blow dealt here can only show in the
    // enemy's own update from the next frame on.
    if (each) each(now);
    Node* box = e->GetNode()->FindChild("AttackBox");
    // An enabled box counts as one swing. It is closed at once, or the same swing would be counted
    // again on the next frame.
    if (box->GetComponent<BoxCollider>()->Enabled()) {
      swings.push_back(now);
      box->GetComponent<BoxCollider>()->SetEnabled(false);
    }
  }
  return swings;
}

TEST_F(EnemyTest, Attack_FirstSwingOnTheFirstFrameInReachThenEveryInterval) {
  Fighter({0, 0, 2});
  for (Type type : {Type::Zombie, Type::Boss2}) {
    Enemy* e = MakeEnemy(type, {0, 0, 0});
    const float interval = type == Type::Zombie ? 2.0f : 1.0f;
    const auto swings = SwingTimes(e, 4.5f, kFrame);
    // In 4.5 s a zombie swings at about 0, 2 and 4 s, which is just the three required; a boss, at
    // one a second, has time for five.
    ASSERT_GE(swings.size(), 3u);
    EXPECT_NEAR(swings[0], kFrame, 1e-4) << "first frame in reach";
    for (size_t i = 1; i < swings.size(); ++i) {
      // The lower bound allows only for float rounding, while the upper one leaves two frames,
      // since a swing can start only on a frame.
      EXPECT_GT(swings[i] - swings[i - 1], interval - 1e-3);
      EXPECT_LE(swings[i] - swings[i - 1], interval + 2 * kFrame);
    }
    EXPECT_TRUE(e->GetComponent<Animator>()->GetBool("Attack"));
    Destroy(e->GetNode());
    Frames(1);
  }
}

TEST_F(EnemyTest, Hit_StunsWhileTheHitStatePlays_ResistanceTakesDamageWithoutIt) {
  Fighter({0, 0, 2});
  Enemy* e = MakeEnemy(Type::Zombie, {0, 0, 0});
  Animator* a = e->GetComponent<Animator>();
  bool sawStun = false;
  const auto swings = SwingTimes(e, 3.0f, kFrame, [&](float now) {
    // The window is half a frame wide, so no more than one frame falls into it and the zombie is
    // struck once. The 190 hp below is 200 less that single blow of 10.
    if (now > 1.9f && now < 1.9f + kFrame / 2) e->TakeHit(10);
    if (a->CurrentStateName(1) == "Hit") {
      sawStun = true;
      // The hit reaction shows from the next frame: the enemy stands idle and holds its swing.
      if (e->isHitAnimation) {
        EXPECT_EQ(e->status, Status::Idle);
      }
    }
  });
  EXPECT_TRUE(sawStun);
  // Swings come on the first frame and, delayed by the stun, at about 2.35 s; a third would be due
  // after 4 s, past the 3 s watched.
  ASSERT_EQ(swings.size(), 2u);
  // The second swing was due at 2.0 s; the stun (0.35 s of the reaction) pushed it back.
  EXPECT_GT(swings[1], 2.2f);
  EXPECT_EQ(e->hp, 190);

  // The earlier reaction is over by now, so a "Hit" state after this blow could only come from the
  // blow itself. The damage still counts: 190 - 30 = 160.
  e->isResistanceEffect = true;
  e->TakeHit(30);
  EXPECT_EQ(e->hp, 160);
  Frames(1);
  EXPECT_NE(a->CurrentStateName(1), "Hit");
}

TEST_F(EnemyTest, Move_ANewEnemyStandsForMaxTimeMoveThenWalks) {
  Fighter({0, 0, 20});
  Enemy* e = MakeEnemy(Type::Zombie, {0, 0, 0});
  Animator* a = e->GetComponent<Animator>();
  // The wait is 2 s, so the checks at 1.9 s and 2.1 s sit on either side of it. At 20 units the
  // fighter is well out of reach, leaving walking as the next step.
  Seconds(1.9f);
  EXPECT_EQ(e->status, Status::Move);
  EXPECT_FALSE(a->GetBool("Walk"));
  Seconds(0.2f);
  EXPECT_TRUE(a->GetBool("Walk"));
  EXPECT_FALSE(a->GetBool("Run"));
  // The timer rests at its maximum once the wait is over and does not run on to 2.1.
  EXPECT_EQ(e->timeMove, e->maxTimeMove);
}

TEST_F(EnemyTest, Besieging_TargetsItsObjectUntilTheFighterIsNearOrTheObjectFalls) {
  struct Case {
    const char* name;
    float fighterDistance;
    bool firstAlive, secondAlive;
    int expectedObject;  // -1: the fighter
    float reach;
  };
  const Case cases[] = {
      {"fighter far: besieges its object", 30, true, true, 0, 6},
      {"fighter within 10 units", 10, true, true, -1, 3.2f},
      {"own object down: next living object", 30, false, true, 1, 6},
      {"every object down: the fighter", 30, false, false, -1, 3.2f},
  };
  Prefs::SetInt(PrefsKeys::Level, 8);
  Node* objects[2];
  for (int i = 0; i < 2; ++i) {
    objects[i] = Node::Create("Protect" + std::to_string(i));
    // The objects stand 15 units to either side of the zombie, equally far, so distance cannot
    // decide between them.
    objects[i]->SetPosition({i == 0 ? -15.0f : 15.0f, 0, 0});
    gm->listProtectObject.push_back(objects[i]->AddComponent<ProtectObject>());
  }
  Player* fighter = Fighter({0, 0, 0});
  Frames(1);
  EXPECT_EQ(gm->listProtectObject[0]->hp, 1200);
  for (const Case& c : cases) {
    fighter->GetNode()->SetPosition({0, 0, c.fighterDistance});
    gm->listProtectObject[0]->hp = c.firstAlive ? 1200 : 0;
    gm->listProtectObject[1]->hp = c.secondAlive ? 1200 : 0;
    // A new zombie for each row keeps the previous row's target from carrying over. It is always
    // assigned object 0, so the third row has to switch to object 1 by itself.
    Enemy* e = MakeEnemy(Type::Zombie, {0, 0, 0});
    e->protectObject = gm->listProtectObject[0];
    Frames(1);
    Node* expected = c.expectedObject < 0 ? fighter->GetNode() : objects[c.expectedObject];
    EXPECT_EQ(e->target.Get(), expected) << c.name;
    EXPECT_FLOAT_EQ(e->distanceAttack, c.reach) << c.name;
    if (c.expectedObject >= 0) {
      // Switching also rewrites the assignment, not just the target: with object 0 down,
      // `protectObject` now points to object 1.
      EXPECT_EQ(e->protectObject.Get(), gm->listProtectObject[c.expectedObject].Get());
    }
    Destroy(e->GetNode());
    Frames(1);
  }
}

TEST_F(EnemyTest, Death_CountsPaysAndWinsAtTheLastKillExceptInSurvival) {
  struct Case {
    TypeOffline mode;
    Type type;
    bool wins;
    bool labelled;
  };
  // Survival updates the label but does not end the match. Rescue and Destroy do neither, though
  // the kill is still counted and paid.
  const Case cases[] = {
      {TypeOffline::KillAll, Type::Zombie, true, true},  {TypeOffline::Protect, Type::Zombie, true, true},
      {TypeOffline::KillAll, Type::Boss4, true, true},   {TypeOffline::Survival, Type::Zombie, false, true},
      {TypeOffline::Rescue, Type::Zombie, false, false}, {TypeOffline::Destroy, Type::Boss1, false, false},
  };
  Fighter({0, 0, 30});
  Node* panel = Node::Create("Panel");
  for (const Case& c : cases) {
    const bool boss = c.type != Type::Zombie;
    gm->typeOffline = c.mode;
    gm->statusGame = GameManager::StatusGame::Playing;
    gm->isOfflineWin = false;
    gm->maxZombie = 14, gm->maxBoss = 1, gm->money = 0, gm->waves = 0;
    // One kill short of both totals: a zombie row starts at 13 and 1, a boss row at 14 and 0.
    // Either death brings the counts to 14 and 1, which is why the checks below are the same for
    // both.
    gm->zombieKilled = boss ? 14 : 13;
    gm->bossKilled = boss ? 0 : 1;
    // New labels for each row, so an empty text proves that this death did not write to them.
    gm->zombieKilledText = MakeLabel("Zombies", panel);
    gm->bossKilledText = MakeLabel("Bosses", panel);
    Enemy* e = MakeEnemy(c.type, {0, 0, 0});
    // The reference outlives the node and turns false once it is gone, which the last check of the
    // row relies on.
    Ref<Node> node = e->GetNode();
    // Health is set directly, without TakeHit, so the enemy has to notice its own death in the
    // next frame.
    e->hp = 0;
    Frames(1);
    EXPECT_TRUE(e->isDeath);
    EXPECT_EQ(gm->money, boss ? 10 : 2);
    EXPECT_EQ(gm->zombieKilled, 14);
    EXPECT_EQ(gm->bossKilled, 1);
    EXPECT_EQ(gm->waves, boss ? 0 : 1) << "every zombie death asks for the next wave";
    EXPECT_EQ(gm->statusGame == GameManager::StatusGame::End, c.wins);
    EXPECT_EQ(gm->isOfflineWin, c.wins);
    Label* counter = boss ? gm->bossKilledText.Get() : gm->zombieKilledText.Get();
    EXPECT_EQ(counter->Text(), c.labelled ? (boss ? "01" : "14") : "");
    // The body loses its colliders in the frame of death, long before the node itself is removed.
    EXPECT_TRUE(e->GetNode()->FindChild("Body")->GetComponents<Collider>().empty());
    Frames(2);
    EXPECT_EQ(gm->money, boss ? 10 : 2) << "counted once";
    Seconds(4.1f);
    EXPECT_FALSE(node) << "removed 4 s after death";
  }
}

TEST_F(EnemyTest, HitVolumes_WeaponDealsDamageAttackExplosionSevenTimesDamageSkill) {
  struct Case {
    bool weapon, explosion;
    float damage;
  };
  // The explosion deals 7 * 80 = 560, and a striker that is both weapon and explosion deals the
  // sum, 660.
  const Case cases[] = {{true, false, 100}, {false, true, 7 * 80}, {true, true, 100 + 7 * 80}};
  Player* owner = Fighter({0, 0, 30});
  owner->damageAttack = 100;
  owner->damageSkill = 80;
  Prefs::SetInt(PrefsKeys::Level, 30);
  for (const Case& c : cases) {
    Enemy* e = MakeEnemy(Type::Boss2, {0, 0, 0});
    const float before = e->hp;
    Frames(1);
    // Sparks add up over the rows, so only the difference belongs to this one: one for each kind
    // of volume that struck.
    const int sparks = gm->sparks;
    Node* striker = Striker(owner, c.weapon, c.explosion, {0, 1, 0});
    // The volumes overlap the boss for several frames, yet each may strike once: the weapon row
    // expects 100, not 300.
    Frames(3);
    EXPECT_FLOAT_EQ(before - e->hp, c.damage);
    EXPECT_EQ(gm->sparks - sparks, (c.weapon ? 1 : 0) + (c.explosion ? 1 : 0));
    EXPECT_EQ(e->GetComponent<Animator>()->CurrentStateName(1), "Hit");
    Destroy(striker);
    Destroy(e->GetNode());
    Frames(1);
  }
}

// The blade of a fighter who died mid-swing stays where the corpse lies: zombies walking
// into it take nothing, and nothing is credited.
TEST_F(EnemyTest, HitVolumes_ADeadFightersWeaponAndSkillStrikeNothing) {
  Player* owner = Fighter({0, 0, 30});
  // The damage values stay above zero, so an unchanged health can only come from the owner being
  // dead. Applied in full, 660 would kill a level 0 zombie with its 200 hp and show in
  // `zombieKilled` too.
  owner->damageAttack = 100;
  owner->damageSkill = 80;
  owner->isDeath = true;
  Enemy* e = MakeEnemy(Type::Zombie, {0, 0, 0});
  const float before = e->hp;
  Frames(1);
  Node* striker = Striker(owner, true, true, {0, 1, 0});
  Frames(3);
  EXPECT_FLOAT_EQ(e->hp, before);
  EXPECT_FALSE(e->isDeath);
  EXPECT_EQ(gm->sparks, 0);
  EXPECT_EQ(gm->zombieKilled, 0);
  Destroy(striker);
}

TEST_F(EnemyTest, HitVolumes_ADeadEnemyTakesNoMoreDamage) {
  Player* owner = Fighter({0, 0, 30});
  owner->damageAttack = 100;
  Enemy* e = MakeEnemy(Type::Zombie, {0, 0, 0});
  e->hp = 0;
  Frames(1);
  // If the blow still counted, health would drop to -50.
  e->TakeHit(50);
  EXPECT_EQ(e->hp, 0);
  EXPECT_EQ(gm->sparks, 0);
}

}  // namespace
}  // namespace arena::test
