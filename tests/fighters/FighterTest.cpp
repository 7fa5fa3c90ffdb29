// The fighter in small match scenes: statistics, cool-downs, protection, hits, death, input.
#include <cmath>

#include "fighters/ExplosionEffect.h"
#include "fighters/FighterNetworkView.h"
#include "fighters/FighterRules.h"
#include "fighters/Weapon.h"
#include "platform/physics/Rigidbody.h"
#include "tests/fighters/FighterScene.h"

namespace arena::test {
namespace {

using Status = GameManager::StatusGame;

// ------------------------------------------------------------------ statistics

TEST(FighterRules, EnemyStrike_ArmorAbsorbsHalfUntilEmpty) {
  // A strike of 100 takes 50 from the armor and 20 from the health. Each point the armor cannot
  // supply of its 50 costs two points of health, and neither value drops below zero.
  struct Case {
    float armor, hp, damage;
    float armorAfter, hpAfter;
  };
  const Case cases[] = {
      {120, 120, 100, 70, 100},  // worked example: first strike
      {70, 100, 100, 20, 80},    // second
      {20, 80, 100, 0, 0},       // third: 20 + 2 x 30 = 80
      {0, 100, 100, 0, 0},       // no armor: the whole strike
      {10, 120, 100, 0, 20},     // 20 + 2 x 40 = 100
      {50, 60, 100, 0, 40},      // armor exactly used up: only the health share
  };
  for (const Case& c : cases) {
    // AbsorbEnemyStrike writes its results back into both arguments, so it works on copies of the
    // constant row.
    float armor = c.armor, hp = c.hp;
    FighterRules::AbsorbEnemyStrike(armor, hp, c.damage);
    EXPECT_FLOAT_EQ(armor, c.armorAfter) << "armor " << c.armor;
    EXPECT_FLOAT_EQ(hp, c.hpAfter) << "armor " << c.armor;
  }
}

TEST(FighterRules, SpeedsFollowTheirLevels) {
  // The run speed rises evenly, by 4.2 over these nine levels or about 0.467 a level.
  EXPECT_NEAR(FighterRules::RunSpeed(4), 10.8667f, 1e-3f);
  EXPECT_NEAR(FighterRules::RunSpeed(13), 15.0667f, 1e-3f);
  EXPECT_FLOAT_EQ(FighterRules::SkillEffectSpeed(4), 18.0f);
  EXPECT_FLOAT_EQ(FighterRules::SkillEffectSpeed(13), 36.0f);
  EXPECT_FLOAT_EQ(FighterRules::SkillEffectSpeed(40), 40.0f);  // saturates at level 15
  EXPECT_FLOAT_EQ(FighterRules::JumpForwardForce(15), 2500.0f);
}

TEST_F(FighterScene, OfflineStatistics_ComeFromRatingsAndUpgrades) {
  struct Case {
    int character;
    int upgrade[3];
    int levels[3];
    float damageAttack, damageSkill, vitality;
  };
  // Offline, a level is base - 4 + upgrade, so 13 - 4 + 4 = 13 in the last row. Both damages are
  // 60 + 15 x level, from weapon and jump: 60 + 15 x 13 = 255 and 60 + 15 x 4 = 120. Vitality is
  // ten times the sum of the levels: 10 x (13 + 4 + 2) = 190.
  const Case cases[] = {
      {0, {0, 0, 0}, {4, 4, 4}, 120, 120, 120},   // base 8, 8, 8
      {5, {0, 0, 0}, {9, 2, 1}, 195, 90, 120},    // base 13, 6, 5
      {5, {4, 2, 1}, {13, 4, 2}, 255, 120, 190},  // upgrades add to the base
  };
  BuildMatch();
  for (const Case& c : cases) {
    // The upgrades are stored before the spawn because the fighter's start, in the next frame,
    // works out its statistics from them.
    Prefs::SetInt(PrefsKeys::CharacterLevelWeapon(c.character), c.upgrade[0]);
    Prefs::SetInt(PrefsKeys::CharacterLevelJump(c.character), c.upgrade[1]);
    Prefs::SetInt(PrefsKeys::CharacterLevelSpeed(c.character), c.upgrade[2]);
    Player* p = Spawn(c.character);
    Steps(1);
    EXPECT_EQ(p->curLevelWeapon, c.levels[0]);
    EXPECT_EQ(p->curLevelJump, c.levels[1]);
    EXPECT_EQ(p->curLevelSpeed, c.levels[2]);
    EXPECT_FLOAT_EQ(p->damageAttack, c.damageAttack);
    EXPECT_FLOAT_EQ(p->damageSkill, c.damageSkill);
    EXPECT_FLOAT_EQ(p->hp, c.vitality);
    EXPECT_FLOAT_EQ(p->maxHP, c.vitality);
    EXPECT_FLOAT_EQ(p->armor, c.vitality);
    EXPECT_FLOAT_EQ(p->maxArmor, c.vitality);
    EXPECT_TRUE(p->isMainPlayer);
    EXPECT_FLOAT_EQ(p->speedRun, FighterRules::RunSpeed(c.levels[2]));
    EXPECT_EQ(p->orthographicSizeMiniMap, -35);
    Destroy(p->GetNode());
    // Cleared by hand so that the next round starts with no main player registered; each round
    // expects its own fighter to be the main one.
    gm->mainPlayer = nullptr;
    Steps(1);
  }
}

TEST_F(FighterScene, Online_BotFightsAtBaseRatingsWithNoHealthOrBars) {
  BuildMatch(true);
  Prefs::SetInt(PrefsKeys::CharacterLevelWeapon(5), 4);  // the local player's upgrades do not count
  Player* bot = Spawn(5, {0, 0, 0}, 1, true);
  // The recording view stands in for the template's own link to the network.
  if (auto* link = bot->GetComponent<FighterNetworkView>()) link->SetEnabled(false);
  // Added before the first frame, since the identity is sent in that frame and would otherwise go
  // unrecorded.
  bot->GetNode()->AddComponent<FakeView>();
  // The second frame shows that the announcement is not repeated: the count below must still be
  // one.
  Steps(2);
  EXPECT_FALSE(bot->isMainPlayer);
  // Online, a bot's level is the base rating itself, 13, 6 and 5, where the same character offline
  // starts from 9, 2 and 1.
  EXPECT_EQ(bot->curLevelWeapon, 13);
  EXPECT_EQ(bot->curLevelJump, 6);
  EXPECT_EQ(bot->curLevelSpeed, 5);
  EXPECT_EQ(bot->hp, 0);
  EXPECT_EQ(bot->armor, 0);
  EXPECT_EQ(bot->damageAttack, 0);
  EXPECT_EQ(bot->damageSkill, 0);
  EXPECT_EQ(bot->GetNode()->FindChild("Canvas")->FindChild("AllBar"), nullptr);
  // The authority announces the fighter's identity in its first frame.
  EXPECT_EQ(bot->GetComponent<FakeView>()->Count("SyncInformationPlayer"), 1);
}

// ------------------------------------------------------------------ cool-downs

TEST_F(FighterScene, Skill_ReadyInFirstPlayingStepAndAgainTwelveSecondsAfterUse) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  EXPECT_TRUE(p->isAttackWindReady);
  EXPECT_FLOAT_EQ(FillOf(gm->attackButton1.Get()), 1.0f);
  EXPECT_TRUE(gm->attackButton1->Interactable());
  Steps(2);  // a free state lets the skill start
  Input::InjectKeyDown("j");
  Steps(2);
  EXPECT_FALSE(p->isAttackWindReady);
  // Taken up to two frames after the skill fired, so the recharge may be 0.04 s ahead of this
  // mark. The checks at 11.9 s and 12.05 s leave room for that on both sides of twelve seconds.
  const float used = Now();
  EXPECT_FALSE(gm->attackButton1->Interactable());
  EXPECT_FALSE(ButtonFill(gm->attackButton1.Get())->GetChild(0)->ActiveSelf());
  RunUntil(used + 11.9f);
  EXPECT_FALSE(p->isAttackWindReady);
  EXPECT_NEAR(FillOf(gm->attackButton1.Get()), 11.9f / 12.0f, 0.01f);
  RunUntil(used + 12.05f);
  EXPECT_TRUE(p->isAttackWindReady);
  EXPECT_TRUE(gm->attackButton1->Interactable());
  EXPECT_TRUE(ButtonFill(gm->attackButton1.Get())->GetChild(0)->ActiveSelf());
}

TEST_F(FighterScene, Skill_RequestedWhileRechargingIsDroppedInTheSameFrame) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(3);
  p->ButtonAttack1();
  Steps(1);
  ASSERT_FALSE(p->isAttackWindReady);
  // Back in a free state, the skill is still recharging.
  RunUntil(Now() + 2.0f);
  // The fighter must be free here. Otherwise the request could be refused for a busy state, and
  // the test would say nothing about the recharge.
  ASSERT_TRUE(p->InFreeState());
  const float clock = p->timeRegenAttackWind;
  p->ButtonAttack1();
  Steps(1);
  // The request is cleared and not queued, so it cannot fire by itself once the recharge ends.
  // Mind the numbering: ButtonAttack1 asks for the skill, which goes by "Attack2" in the flag and
  // the animator.
  EXPECT_FALSE(p->isPressAttack2);
  EXPECT_FALSE(p->animator->GetBool("Attack2"));
  EXPECT_EQ(p->animator->CurrentStateName(0), "Idle");
  EXPECT_GT(p->timeRegenAttackWind, clock);  // the clock kept running, nothing restarted it
}

TEST_F(FighterScene, Defense_ChargedAt18UsedAt20ChargedAgainAt38WithTheFillRising) {
  BuildMatch();
  Player* p = Spawn(0);
  Button* defense = gm->defenseButton.Get();
  // No frame has run yet, so these times count from the fighter's first frame. The charge must
  // arrive exactly at step 900: step 899, at 17.98 s, is still too early.
  RunUntil(17.98f);
  EXPECT_FALSE(p->isDefense);
  EXPECT_FALSE(defense->Interactable());
  RunUntil(18.0f);
  EXPECT_TRUE(p->isDefense);
  EXPECT_TRUE(defense->Interactable());
  EXPECT_FLOAT_EQ(FillOf(defense), 1.0f);
  RunUntil(20.0f);
  Input::InjectKeyDown("f");
  Steps(1);
  EXPECT_FALSE(p->isDefense);
  EXPECT_TRUE(p->isDefenseEffect);
  // Child 6 is active while the fighter is protected, after a defense as well as after a spawn. It
  // is found by position, so reordering the template's children breaks these checks.
  EXPECT_TRUE(p->GetNode()->GetChild(6)->ActiveSelf());
  // Starting below zero lets the first sample count as rising even if the fill is still empty.
  float last = -1;
  bool rising = true;
  // Samples run from 20.5 s to 37.5 s. The last falls about 17.5 s into the 18 s charge, a fill
  // near 0.97, which is why more than 0.95 is expected after the loop.
  for (float t = 20.5f; t < 37.9f; t += 0.5f) {
    RunUntil(t);
    const float fill = FillOf(defense);
    rising = rising && fill > last;
    last = fill;
  }
  EXPECT_TRUE(rising);
  EXPECT_GT(last, 0.95f);
  EXPECT_FALSE(p->isDefense);
  // The key is handled in the frame that ends at 20.02 s, so the next charge is due around 38.02
  // s; one more frame is allowed.
  RunUntil(38.04f);
  EXPECT_TRUE(p->isDefense);
  EXPECT_FLOAT_EQ(FillOf(defense), 1.0f);
}

// ------------------------------------------------------------------ protection and hits

// Another fighter's weapon, and an enemy's "AttackBox".
Node* WeaponOf(Player* p) { return p->weapon->GetNode(); }
// Returns the child box and not the enemy. The damage sits on the parent's FakeEnemy, so a fighter
// given the box has to reach it through the parent.
Node* MakeAttackBox(float damage) {
  Node* enemy = Node::Create("Zombie");
  enemy->SetPosition({80, 0, 80});  // out of reach: the tests deliver its contacts by hand
  enemy->AddComponent<FakeEnemy>(damage);
  Node* box = Node::Create("AttackBox", enemy);
  box->SetTag("AttackBox");
  box->AddComponent<BoxCollider>(glm::vec3(1), glm::vec3(0), true);
  return box;
}

TEST_F(FighterScene, Protection_SpawnSixSecondsAndShieldThreeBlockFightersAndEnemies) {
  BuildMatch();
  Player* p = Spawn(0, {0, 0, 0}, 0);
  Player* rival = Spawn(1, {30, 0, 0}, 1);
  Steps(1);
  rival->isMainPlayer = false;  // a second fighter offline only for the test
  Node* box = MakeAttackBox(100);
  Steps(1);

  // Protected from spawn until 6 s have passed.
  RunUntil(5.9f);
  // A rival's weapon kills outright, while the box only wears down armor and health. The death
  // flag therefore tells on the first hit and the health on the second.
  p->ResolveHit(*WeaponOf(rival), nullptr);
  p->ResolveHit(*box, nullptr);
  EXPECT_FALSE(p->isDeath);
  EXPECT_FLOAT_EQ(p->hp, 120);
  EXPECT_TRUE(p->GetNode()->GetChild(6)->ActiveSelf());
  RunUntil(6.1f);
  EXPECT_FALSE(p->isImmortal);
  EXPECT_FALSE(p->GetNode()->GetChild(6)->ActiveSelf());

  // Shielded for 3 s after a defense.
  RunUntil(18.1f);
  // Defense needs 18 s to charge, so 18.1 s is about the earliest it can be used. The shield then
  // lasts until about 21.1 s, between the checks at 20.9 s and 21.2 s.
  p->ButtonDefense();
  RunUntil(20.9f);
  p->ResolveHit(*WeaponOf(rival), nullptr);
  // A closed collider makes the fighter ignore the box, so it is opened first. That way only the
  // shield can explain the unchanged health.
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  p->ResolveHit(*box, nullptr);
  EXPECT_FALSE(p->isDeath);
  EXPECT_FLOAT_EQ(p->hp, 120);
  RunUntil(21.2f);
  EXPECT_FALSE(p->isDefenseEffect);

  // Unprotected, both strike.
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  // The box goes first because the weapon ends the fight. With armor at 120 the strike costs 20
  // health, hence 120 - 20 = 100.
  p->ResolveHit(*box, nullptr);
  EXPECT_FLOAT_EQ(p->hp, 100);
  p->ResolveHit(*WeaponOf(rival), nullptr);
  EXPECT_TRUE(p->isDeath);
}

TEST_F(FighterScene, EnemyStrike_WorkedExampleThroughTheFighter) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  // Ends the spawn protection by hand; otherwise strikes would be blocked for the first six
  // seconds.
  p->isImmortal = false;
  Node* box = MakeAttackBox(100);
  Steps(1);
  const float expected[][2] = {{70, 100}, {20, 80}, {0, 0}};
  const char* reactions[] = {"Hit1", "Hit2", "Hit1"};
  for (int i = 0; i < 3; ++i) {
    // Each strike closes the volume, so every round has to open it again to stand for a new swing.
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    p->ResolveHit(*box, box->GetComponent<BoxCollider>());
    EXPECT_FALSE(box->GetComponent<BoxCollider>()->Enabled()) << "one swing strikes once";
    // A second report for the same closed volume does nothing.
    p->ResolveHit(*box, box->GetComponent<BoxCollider>());
    // Checked after the repeated report, so a repeat that still struck would show: the first round
    // would end with armor 20 and not 70.
    EXPECT_FLOAT_EQ(p->armor, expected[i][0]);
    EXPECT_FLOAT_EQ(p->hp, expected[i][1]);
    // Reactions alternate and play on animator layer 1, apart from the states on layer 0 such as
    // "Idle" and "Death".
    EXPECT_EQ(p->animator->CurrentStateName(1), reactions[i]);
  }
}

TEST_F(FighterScene, Death_HealthReachingExactlyZeroLosesTheOfflineMatch) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(1);
  p->isImmortal = false;
  // With no armor the whole strike reaches the health, so 120 - 120 lands exactly on zero and
  // tests that boundary.
  p->armor = 0;
  Node* box = MakeAttackBox(120);
  Steps(1);
  p->ResolveHit(*box, nullptr);
  EXPECT_FLOAT_EQ(p->hp, 0);
  EXPECT_FALSE(p->isDeath);  // death follows in the next frame
  Steps(1);
  EXPECT_TRUE(p->isDeath);
  EXPECT_EQ(gm->statusGame, Status::End);
  EXPECT_FALSE(gm->isOfflineWin);
  // The death flag and the end of the match hold after one frame, but the animator is given two
  // more to enter its "Death" state.
  Steps(2);
  EXPECT_EQ(p->animator->CurrentStateName(0), "Death");
}

TEST_F(FighterScene, Kills_SameSidePassesAnotherSideKillsAtFirstTouchAndCreditsOnce) {
  BuildMatch();
  // The idPlayer argument decides the side: victim and ally share 0 and the rival has 1. They
  // stand 20 apart so that only the hits delivered by hand count.
  Player* victim = Spawn(0, {0, 0, 0}, 0);
  Player* ally = Spawn(1, {20, 0, 0}, 0);
  Player* rival = Spawn(2, {-20, 0, 0}, 1);
  Steps(2);
  victim->isImmortal = false;

  victim->ResolveHit(*WeaponOf(ally), nullptr);
  EXPECT_FALSE(victim->isDeath);
  EXPECT_EQ(ally->countKilled, 0);

  // One object carrying both a weapon and a skill effect of the rival: one kill.
  Node* both = WeaponOf(rival);
  // The effect's owner is set by hand, so weapon and effect both name the rival and a double
  // credit would show as two kills.
  both->AddComponent<ExplosionEffect>()->player = rival;
  victim->ResolveHit(*both, nullptr);
  EXPECT_TRUE(victim->isDeath);
  EXPECT_EQ(victim->playerKillMe.Get(), rival);
  EXPECT_EQ(rival->countKilled, 1);
  // The victim is already dead, so a further touch must not add to the count.
  victim->ResolveHit(*both, nullptr);
  EXPECT_EQ(rival->countKilled, 1);
}

TEST_F(FighterScene, Kills_ARealSwingKillsThroughTheTriggerVolumes) {
  BuildMatch();
  Player* attacker = Spawn(7, {0, 0, 0}, 1);
  // Placed 1.3 ahead of the attacker, who looks along +Z, and turned to face it. Nothing calls
  // ResolveHit here; the hit has to come from the physics contacts of the swing.
  Player* victim = Spawn(0, {0, 0, 1.3f}, 0, false, 180.0f);
  Steps(2);
  victim->isImmortal = false;
  // The attacker loses its protection too, so that its survival at the end is not owed to the
  // spawn shield.
  attacker->isImmortal = false;
  attacker->ButtonAttack2();  // the normal attack
  RunUntil(Now() + 1.0f);
  EXPECT_TRUE(victim->isDeath);
  EXPECT_EQ(attacker->countKilled, 1);
  EXPECT_FALSE(attacker->isDeath);
}

// ------------------------------------------------------------------ control

TEST_F(FighterScene, Run_HeldDuringAnAttackDoesNotMoveTheFighter) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(5);
  // The run button is never released in this test, so the later return to running has to come from
  // the held button and not from a new press.
  p->OnPointerDownRun();
  RunUntil(Now() + 0.6f);
  EXPECT_TRUE(p->isMove);
  EXPECT_GT(p->GetNode()->Position().z, 1.0f);

  Input::InjectKeyDown("h");
  Steps(3);
  // Required before the checks that follow, which mean nothing unless the swing has really
  // started.
  ASSERT_EQ(p->animator->CurrentStateName(0), "Attack");
  EXPECT_FALSE(p->isMove);
  // Through the swing, run held: the running speed ramps down and is never applied.
  const float speedAtSwing = p->speedRunHandle;
  RunUntil(Now() + 0.5f);
  EXPECT_FALSE(p->isMove);
  // The running speed falls although the button is held, so the attack overrides the input and
  // does not merely hide the movement.
  EXPECT_LT(p->speedRunHandle, speedAtSwing);
  RunUntil(Now() + 0.6f);
  EXPECT_TRUE(p->InFreeState());
  EXPECT_TRUE(p->isMove);  // running resumes at once
}

TEST_F(FighterScene, Turn_RightHeldTurnsClockwiseSeenFromAbove) {
  BuildMatch();
  Player* p = Spawn(0);
  Steps(2);
  p->OnPointerDownRotateRight();
  RunUntil(Now() + 0.5f);
  // At yaw 0 the fighter looks along +Z and a clockwise turn swings it towards +X. A value of 0.2
  // is a turn of roughly 12 degrees.
  EXPECT_GT(p->GetNode()->Forward().x, 0.2f);
  p->OnPointerUpRotateRight();
  const glm::vec3 heading = p->GetNode()->Forward();
  RunUntil(Now() + 1.2f);
  // Both headings have length one, so a difference of 0.5 is an angle of about 29 degrees. The
  // turn may coast that far after release, but no further.
  EXPECT_LT(glm::length(p->GetNode()->Forward() - heading), 0.5f);  // the turn ramps down and stops
}

}  // namespace
}  // namespace arena::test
