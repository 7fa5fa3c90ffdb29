/*
 * Runs an offline enemy as a state machine stepped once per frame. Idle picks a target and hands
 * over to Move or Attack, both of which fall back to Idle when their condition ends; Skill runs a
 * boss timeline and also ends in Idle. Hits arrive between steps through TakeHit and only lower
 * the health, and the next update notices that it has run out and performs the death once. Skill
 * effects run on a clock of their own, so they can outlast the skill that started them.
 */
#include "match/offline/Enemy.h"

#include <cmath>

#include "fighters/Player.h"
#include "fighters/Skill.h"
#include "match/GameManager.h"
#include "match/offline/OfflineAgent.h"
#include "match/offline/OfflineDisplay.h"
#include "match/offline/OfflineRules.h"
#include "match/offline/ProtectObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena {

namespace {

constexpr int kBodyChild = 1;
constexpr int kSkillEffectChild = 4;
constexpr float kProtectSwitchDistance = 10.0f;
constexpr float kReachProtectObject = 6.0f;
constexpr float kReachFighter = 3.2f;

// States of layer 0 in which a hit reaction may show again.
constexpr const char* kBaseStates[] = {"IdleNormal", "IdleBattle", "WalkFWD", "Run",
                                       "Attack01",   "Attack02",   "Attack03"};
// Names asked for every frame, made once.
const std::string kHitState = "Hit";
const std::string kWalkParameter = "Walk";
const std::string kRunParameter = "Run";

GameManager* Manager() { return GameManager::Instance; }

// Null without a manager or a registered fighter; callers must check.
Node* FighterNode() {
  GameManager* gm = Manager();
  if (!gm) return nullptr;
  Player* player = gm->mainPlayer.Get();
  return player ? player->GetNode() : nullptr;
}

// This and SetBoxEnabled accept null, so the skill code can pass optional children without
// checking them.
void SetShown(Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

void SetBoxEnabled(Node* n, bool enabled) {
  if (!n) return;
  if (auto* box = n->GetComponent<BoxCollider>()) box->SetEnabled(enabled);
}

}  // namespace

void Enemy::OnCreate() { SetUp(); }

// The type must already be in place here, because it selects the stat table and decides whether a
// zombie level is drawn.
void Enemy::SetUp() {
  myTransform = GetNode();
  nav = OfflineAgent::Find(GetNode());
  animator = GetComponent<Animator>();
  speedRegenSP = 2;

  GameManager* gm = Manager();
  const bool survival = gm && gm->typeOffline == GameManager::TypeOffline::Survival;
  // Survival scales with the current wave, while the other modes scale with the saved level
  // number.
  const int progress = survival ? gm->currentWave : Prefs::GetInt(PrefsKeys::Level);
  const OfflineRules::EnemyStats stats =
      IsBoss() ? OfflineRules::BossStats(survival, progress) : OfflineRules::ZombieStats(survival, progress);
  maxTimeAttack = stats.maxTimeAttack;
  hp = maxHp = stats.maxHp;
  damageAttack = stats.damageAttack;
  // The value must stay within 0-3: MoveSpeed and AnimationSpeed use it as an index into tables of
  // four entries.
  if (!IsBoss()) levelZombie = static_cast<LevelZombie>(Random::Range(0, 4));

  if (Node* canvas = GetNode()->FindChild("Canvas")) {
    hpBar = OfflineDisplay::FindRect(canvas, {0, 1, 0});
    skillBar = OfflineDisplay::FindRect(canvas, {0, 2, 0});
    OfflineDisplay::MakeNonInteractive(canvas);
  }
  timeAttack = maxTimeAttack;  // the first swing needs no wait
  extraSP = stats.extraSP;
}

// The order matters: death is settled first, so a dead enemy never acts. The hit reaction may then
// change the status, Idle may choose a new one, and the switch runs the step of whatever status
// results.
void Enemy::OnUpdate() {
  if (hp <= 0) {
    isDeath = true;
    hp = 0;
  }
  if (isDeath) {
    // The node stays for kRemoveDelay seconds and keeps updating, so this flag is what stops the
    // death from being counted again each frame.
    if (onceTimeDeath) HandleDeath();
    return;
  }
  UpdateBars();
  sp += Time::DeltaTime() * speedRegenSP;

  // HandleIdle can run the move or attack step itself. These flags tell the switch below, so that
  // a step does not run twice in one frame and advance its timer twice.
  ranMove_ = ranAttack_ = ranSkill_ = false;
  if (!HandleHitReaction()) {
    ClearResistanceInBaseStates();
    sp = 0;
    if (status == Status::Idle) HandleIdle();
  }
  switch (status) {
    case Status::Move:
      if (!ranMove_) HandleMove();
      break;
    case Status::Attack:
      if (!ranAttack_) HandleAttack();
      break;
    case Status::Skill:
      if (!ranSkill_) HandleSkill();
      break;
    case Status::Idle: break;
  }
  // A frame without a skill step re-arms the one-shot flags, so the next skill performs its
  // opening actions again and waits for its own swing state.
  if (!ranSkill_) {
    onceTimeSkill = true;
    onceTimeSkillAnimation = true;
    isStartSkill = false;
  }
  HandleSkillEffectTimer();
  HandleSprintTimer();
}

void Enemy::UpdateBars() {
  // The bar is redrawn only when the value has changed. tempHP starts at -1, which no fresh health
  // equals, so the first frame draws it; 25 of 100 health gives a fill of 0.25.
  if (RectTransform* bar = hpBar.Get(); bar && tempHP != hp) {
    OfflineDisplay::DrawBar(bar, hp / maxHp);
    tempHP = hp;
  }
  if (RectTransform* bar = skillBar.Get(); bar && tempSP != sp) {
    if (sp > 100) sp = 100;
    OfflineDisplay::DrawBar(bar, sp / maxSP);
    tempSP = sp;
  }
}

// Being hit drops Move and Attack back to Idle, where isHitAnimation holds the enemy still, but it
// does not interrupt a skill. Without a hit, Attack and Skill return true and skip the idle work,
// while Idle and Move return false and pass through it.
bool Enemy::HandleHitReaction() {
  if (LayerStateIs(1, kHitState)) {
    isHitAnimation = true;
    if (status == Status::Skill) {
      isResistanceEffect = true;
      sp = 0;
      return true;
    }
    status = Status::Idle;
    return false;
  }
  isHitAnimation = false;
  if (status == Status::Attack) {
    isResistanceEffect = false;
    sp = 0;
    return true;
  }
  if (status == Status::Skill) {
    isResistanceEffect = true;
    sp = 0;
    return true;
  }
  return false;
}

// Resistance switched on by a skill or by an animation outlasts that step. It is dropped here once
// layer 0 is back in one of the listed states.
void Enemy::ClearResistanceInBaseStates() {
  const Animator* a = animator.Get();
  if (!a) return;
  const std::string& now = a->CurrentStateName(0);
  for (const char* state : kBaseStates)
    if (now == state) {
      isResistanceEffect = false;
      return;
    }
}

// --- Idle: choose the target, then attack or move ---

void Enemy::HandleIdle() {
  SetAnimBool(kWalkParameter, false);
  SetAnimBool(kRunParameter, false);
  target = nullptr;
  // The agent is addressed only while it stands on the mesh; its own position as destination
  // cancels the previous walk.
  if (NavMeshAgent* a = nav.Get(); a && a->IsOnNavMesh()) {
    SetAgentDestination(GetNode()->Position());
    SetAgentSpeed(0);
  }
  Node* fighter = FighterNode();
  if (!fighter) return;
  target = fighter;
  // Bosses skip this, so they aim at the fighter and keep the distanceAttack they were given.
  if (!IsBoss()) ChooseTarget();
  // The target is already set at this point, so a stunned enemy knows its aim but neither walks
  // nor strikes.
  if (isHitAnimation || sp >= 100) return;
  if (DistanceToTarget() < distanceAttack) {
    status = Status::Attack;
    HandleAttack();
  } else {
    status = Status::Move;
    HandleMove();
  }
}

// Zombies besieging a protect object turn to the fighter when it comes within 10 units,
// and move on to the next living object of the level when theirs falls.
void Enemy::ChooseTarget() {
  Node* fighter = target.Get();
  if (ProtectObject* besieged = protectObject.Get()) {
    const float toFighter = glm::distance(fighter->Position(), GetNode()->Position());
    // With the fighter 8 units away the target stays the fighter; at 12 units the zombie goes for
    // its object, if that still stands.
    if (toFighter <= kProtectSwitchDistance) {
      // keep the fighter
    } else if (besieged->hp > 0) {
      target = besieged->GetNode();
    } else {
      target = nullptr;
      if (GameManager* gm = Manager())
        for (const Ref<ProtectObject>& candidate : gm->listProtectObject)
          if (ProtectObject* p = candidate.Get(); p && p->hp > 0) {
            protectObject = p;
            target = p->GetNode();
            break;
          }
    }
  }
  // Read again because the loop may have replaced protectObject. The reach has to match the final
  // target: 6 units for an object, 3.2 for the fighter.
  ProtectObject* besieged = protectObject.Get();
  if (besieged && target.Get() == besieged->GetNode()) {
    distanceAttack = kReachProtectObject;
  } else {
    distanceAttack = kReachFighter;
    target = fighter;
  }
}

// --- Move: a new enemy stands maxTimeMove seconds, then re-aims every frame ---

void Enemy::HandleMove() {
  ranMove_ = true;
  // The target is not chosen again while moving; only its position is followed. A zombie therefore
  // reconsiders fighter or object only after passing through Idle.
  const Node* aim = target.Get();
  if (!aim) {
    status = Status::Idle;
    return;
  }
  const glm::vec3 destination = aim->Position();
  // Walking on to one unit inside the reach leaves a margin. Against the fighter it stops below
  // 2.2, so Idle finds it within 3.2 and attacks, even if the fighter shifts slightly.
  if (glm::distance(destination, GetNode()->Position()) < distanceAttack - 1) {
    status = Status::Idle;
    return;
  }
  timeMove += Time::DeltaTime();
  if (timeMove <= maxTimeMove) return;
  if (Animator* a = animator.Get()) {
    a->SetBool(kWalkParameter, !isActiveRun);
    a->SetBool(kRunParameter, isActiveRun);
    a->speed = AnimationSpeed();
  }
  if (NavMeshAgent* agent = nav.Get()) {
    agent->SetDestination(destination);
    // Only bosses gain speed from a sprint; a sprinting zombie changes its animation but keeps the
    // speed of its level.
    if (IsBoss() && isActiveRun)
      agent->speed = type == Type::Boss6 ? 12.0f : 15.0f;
    else
      agent->speed = MoveSpeed();
  }
  // Pinning the timer at the limit spends the initial wait once: with a limit of 2, the next frame
  // reaches about 2.016 and passes at once.
  timeMove = maxTimeMove;
}

float Enemy::MoveSpeed() const {
  switch (type) {
    case Type::Boss1: return 6;
    case Type::Boss2: return 3;
    case Type::Boss3: return 6;
    case Type::Boss4: return 9;
    case Type::Boss5: return 10;
    case Type::Boss6: return 6;
    case Type::Boss7: return 7;
    case Type::Zombie: break;
  }
  // Indexed by level, in step with the table in AnimationSpeed: Level3 walks at 5 and animates at
  // 2, so faster zombies also move their legs faster.
  static constexpr float kZombieSpeed[] = {3, 4, 5, 6};
  return kZombieSpeed[static_cast<int>(levelZombie)];
}

float Enemy::AnimationSpeed() const {
  if (IsBoss()) return 1;
  static constexpr float kZombieAnimation[] = {1, 1.5f, 2, 2.5f};
  return kZombieAnimation[static_cast<int>(levelZombie)];
}

// --- Attack: stand, face the target, swing every maxTimeAttack seconds ---

void Enemy::HandleAttack() {
  ranAttack_ = true;
  if (!target) {
    status = Status::Idle;
    return;
  }
  isResistanceEffect = false;
  SetAgentDestination(target->Position());
  StopAgent();
  // The timer advances only in this step, so time spent walking does not count towards the next
  // swing, and leaving reach keeps what has accumulated.
  timeAttack += Time::DeltaTime();
  if (DistanceToTarget() < distanceAttack) {
    FaceTarget(target->Position());
    // A swing needs the target in reach and the wait over. Until then the status stays Attack and
    // the enemy keeps turning.
    if (timeAttack > maxTimeAttack) {
      SetAnimBool("Attack", true);
      ResetAttackBoxCollider();
      timeAttack = 0;
      status = Status::Idle;
    }
  } else {
    status = Status::Idle;
  }
}

// --- Skill: the timelines of the bosses whose templates start them in Skill ---

void Enemy::HandleSkill() {
  ranSkill_ = true;
  SetAnimBool(kWalkParameter, false);
  SetAnimBool(kRunParameter, false);
  isResistanceEffect = true;
  sp = 0;
  StopAgent();
  // A boss that starts in Skill has not chosen a target yet: it aims at the fighter.
  if (!target) target = FighterNode();
  switch (type) {
    case Type::Boss1: HandleSkillBoss1(); break;
    case Type::Boss3: HandleSkillBoss3(); break;
    case Type::Boss4: HandleSkillBoss4(); break;
    case Type::Boss5: HandleSkillBoss5(); break;
    case Type::Boss6: HandleSkillBoss6(); break;
    // Types without a case never reach EndSkill, so nothing in this step takes them out of Skill.
    default: break;  // no timeline: stays in Skill
  }
}

// Clears the skill clock for the next use but leaves timeEffect alone, so a visible effect runs to
// its own end.
void Enemy::EndSkill() {
  status = Status::Idle;
  timeSkill = 0;
}

// Teleport: vanishes and reappears 6 units in front of the fighter.
void Enemy::HandleSkillBoss1() {
  timeSkill += Time::DeltaTime();
  if (onceTimeSkill) {
    onceTimeSkill = false;
    // Starts the separate effect clock. The skill ends at 0.7 s, but the effect stays up until 1.8
    // s.
    isDisableEffect = true;
    timeEffect = 0;
    SetShown(SkillEffect(), true);
    SetAnimBool("Skill", true);
  }
  Node* body = GetNode()->GetChild(kBodyChild);
  // The body is hidden from 0.5 s to 0.7 s. This check must come before the one below: if a long
  // frame passes both times, the body still ends up visible.
  if (timeSkill >= 0.5f) SetShown(body, false);
  if (timeSkill >= 0.7f) {
    SetShown(body, true);
    if (Node* fighter = FighterNode()) {
      const glm::vec3 p = fighter->Position() + 6.0f * fighter->Forward();
      OfflineAgent::Warp(GetNode(), p);
    }
    EndSkill();
    timeAttack = maxTimeAttack;  // it may strike at once
  }
}

// Charged strike: the effect's volume opens after 1 s and closes at the end, 3 s.
void Enemy::HandleSkillBoss3() {
  timeSkill += Time::DeltaTime();
  Node* effect = SkillEffect();
  if (onceTimeSkill) {
    onceTimeSkill = false;
    isDisableEffect = true;
    timeEffect = 0;
    SetShown(effect, true);
    // The volume must start closed, since the effect is shown a second before the strike may hurt.
    SetBoxEnabled(effect, false);
    SetAnimBool("Skill", true);
    onceTimeSkillBox = true;
  }
  if (timeSkill >= 3) {
    EndSkill();
    SetBoxEnabled(effect, false);
    return;
  }
  // It tracks the target only for the first 0.75 s, so the direction is fixed a quarter of a
  // second before the volume opens.
  if (timeSkill <= 0.75f && target) FaceTarget(target->Position());
  if (timeSkill >= 1 && onceTimeSkillBox) {
    SetBoxEnabled(effect, true);
    onceTimeSkillBox = false;
  }
}

// The shared start of the timed skills: ask for the "Skill" animation once, and once the
// skill's own swing state shows, run the skill clock. False until the swing has shown.
bool Enemy::AdvanceSkillClock(const std::string& skillState) {
  // The flag latches: once the swing has been seen, the clock runs on even after the animator
  // leaves that state.
  if (LayerStateIs(0, skillState)) isStartSkill = true;
  if (onceTimeSkillAnimation) {
    onceTimeSkillAnimation = false;
    SetAnimBool("Skill", true);
  }
  if (!isStartSkill) return false;
  timeSkill += Time::DeltaTime();
  return true;
}

// Burst: once the "Attack02" swing shows, a particle burst with a volume for 1.2 s.
void Enemy::HandleSkillBoss4() {
  if (!AdvanceSkillClock("Attack02")) return;
  Node* effect = SkillEffect();
  Node* burst = effect ? effect->GetChild(0) : nullptr;
  if (timeSkill >= 0.3f && onceTimeSkill) {
    onceTimeSkill = false;
    isDisableEffect = true;
    // The effect clock starts at about 0.3 s of the skill and runs 2.5 s, so the effect hides near
    // 2.8 s, before the skill ends at 3.
    timeEffect = 0;
    SetShown(effect, true);
    OfflineDisplay::PlayParticles(burst, true);
    SetBoxEnabled(burst, true);
    onceTimeSkillBox = true;
  }
  if (timeSkill >= 3) {
    EndSkill();
    return;
  }
  if (timeSkill <= 0.1f && target) FaceTarget(target->Position());
  // Opened at 0.3 s and closed from 1.5 s, which makes the 1.2 s of damage. Repeating the call on
  // later frames changes nothing.
  if (timeSkill >= 1.5f) SetBoxEnabled(burst, false);
}

// Area drop: a copy of skillBoss5 lands under the target; its volume opens at 1.4 s.
void Enemy::HandleSkillBoss5() {
  if (!AdvanceSkillClock("Attack03")) return;
  if (timeSkill >= 0.1f && onceTimeSkill) {
    onceTimeSkill = false;
    if (Node* aim = target.Get()) {
      const glm::vec3 p = aim->Position();
      // Placed at height 0 whatever the target's height, and not moved afterwards, so the target
      // has about 1.3 s to walk out before the volume opens.
      goSkill = Scene::Instantiate(skillBoss5, glm::vec3(p.x, 0.0f, p.z), aim->Rotation());
    }
    if (Node* drop = goSkill.Get()) {
      // The damage zone must be the last child of the template; both the setup here and the later
      // opening find it that way.
      if (Node* zone = drop->GetChild(drop->ChildCount() - 1)) {
        if (auto* sphere = zone->GetComponent<SphereCollider>()) sphere->SetEnabled(false);
        if (auto* skill = zone->GetComponent<Skill>()) skill->damage = damageSkill;
      }
      // Created at about 0.1 s and removed 1.9 s later, so the drop goes away around the time the
      // skill ends, at 2 s.
      Destroy(drop, 1.9f);
    }
    onceTimeSkillBox = true;
  }
  if (timeSkill >= 2) {
    EndSkill();
    return;
  }
  if (timeSkill <= 0.5f && target) FaceTarget(target->Position());
  if (timeSkill >= 1.4f && onceTimeSkillBox) {
    if (Node* drop = goSkill.Get())
      if (Node* zone = drop->GetChild(drop->ChildCount() - 1))
        if (auto* sphere = zone->GetComponent<SphereCollider>()) sphere->SetEnabled(true);
    onceTimeSkillBox = false;
  }
}

// Pulsing zone: skillBoss6 shows and pulses for 6 s (see the effect timer).
void Enemy::HandleSkillBoss6() {
  if (!AdvanceSkillClock("Attack02")) return;
  if (timeSkill >= 0.2f && onceTimeSkill) {
    onceTimeSkill = false;
    isDisableEffect = true;
    // timeEffect is not reset here, because an earlier zone may still be pulsing. The counter adds
    // another full round instead: a second cast 4 s into the first keeps the zone up for 12 s in
    // total.
    ++countSkill;
    if (Node* zone = skillBoss6.Get()) {
      zone->SetActive(true);
      if (auto* skill = zone->GetComponent<Skill>()) skill->damage = damageSkill;
    }
    onceTimeSkillBox = true;
  }
  if (timeSkill >= 1) {
    EndSkill();
    return;
  }
  if (timeSkill <= 0.5f && target) FaceTarget(target->Position());
}

// Called for every living frame whatever the status, which is how an effect is still hidden after
// its boss has returned to walking or attacking.
void Enemy::HandleSkillEffectTimer() {
  if (!isDisableEffect) return;
  timeEffect += Time::DeltaTime();
  const float t = timeEffect;
  switch (type) {
    case Type::Boss1:
    case Type::Boss3:
      if (t >= (type == Type::Boss1 ? 1.8f : 2.5f)) {
        SetShown(SkillEffect(), false);
        timeEffect = 0;
        isDisableEffect = false;
      }
      break;
    case Type::Boss4:
      if (t >= 2.5f) {
        Node* effect = SkillEffect();
        SetShown(effect, false);
        OfflineDisplay::PlayParticles(effect ? effect->GetChild(0) : nullptr, false);
        timeEffect = 0;
        isDisableEffect = false;
      }
      break;
    case Type::Boss6: {
      Node* zone = skillBoss6.Get();
      // On for 1.2 s of every 2 s; at exactly 2 and 4 the volume keeps its state.
      if (t <= 1.2f || (t > 2 && t < 3.2f) || (t > 4 && t < 5.2f))
        SetBoxEnabled(zone, true);
      else if ((t > 1.2f && t < 2) || (t > 3.2f && t < 4) || (t > 5.2f && t < 6))
        SetBoxEnabled(zone, false);
      if (t >= 6) {
        timeEffect = 0;
        // Each finished 6 s round pays off one cast. The zone hides only when no cast is left;
        // otherwise the clock restarts from 0 for the next round.
        if (--countSkill <= 0) {
          countSkill = 0;
          SetShown(zone, false);
          isDisableEffect = false;
        }
      }
      break;
    }
    default: break;
  }
}

void Enemy::HandleSprintTimer() {
  if (!isActiveRun) return;
  // The clock also runs while the enemy stands. With a maxTimeMove of 2, a new enemy sprinting
  // from the start has only about 4 of the 6 s left for running.
  timeActiveRun += Time::DeltaTime();
  if (timeActiveRun >= kSprintSeconds) {
    timeActiveRun = 0;
    isActiveRun = false;
  }
}

// --- death ---

void Enemy::HandleDeath() {
  // The update leaves before UpdateBars once the enemy is dead, so the empty bar is drawn here.
  if (RectTransform* bar = hpBar.Get()) OfflineDisplay::DrawBar(bar, 0);
  SetShown(GetNode()->FindChild("Canvas"), false);
  CountDeath();
  OfflineAgent::Remove(GetNode());
  if (Node* body = GetNode()->GetChild(kBodyChild))
    for (Collider* c : body->GetComponentsInChildren<Collider>(true)) Destroy(c);
  Destroy(GetNode(), kRemoveDelay);
  onceTimeDeath = false;
}

void Enemy::CountDeath() {
  GameManager* gm = Manager();
  Animator* a = animator.Get();
  if (IsBoss()) {
    if (a) a->Play("Die", 0, 0.2f);
    // A boss may die in the middle of a skill, and the effect timer no longer runs for the dead,
    // so effects still showing are switched off here.
    if (type != Type::Boss2 && type != Type::Boss5) SetShown(SkillEffect(), false);
    if (type == Type::Boss6) SetShown(skillBoss6.Get(), false);
    if (gm) {
      gm->bossKilled += 1;
      gm->money += 10;
    }
  } else {
    if (a) a->Play(Random::Range(0, 2) == 0 ? "Death_01" : "Death_02", 0, 0.2f);
    if (gm) {
      gm->zombieKilled += 1;
      // Called after the kill is added, so the wave logic sees a total that includes this zombie.
      gm->HandleWave();
      gm->money += 2;
    }
  }
  if (!gm) return;
  using TypeOffline = GameManager::TypeOffline;
  const TypeOffline mode = gm->typeOffline;
  // The other modes still collect kills and money, but neither show these counters nor end through
  // them.
  if (mode != TypeOffline::KillAll && mode != TypeOffline::Protect && mode != TypeOffline::Survival) return;
  if (IsBoss())
    OfflineDisplay::SetText(gm->bossKilledText.Get(), TwoDigits(gm->bossKilled));
  else
    OfflineDisplay::SetText(gm->zombieKilledText.Get(), TwoDigits(gm->zombieKilled));
  // Both totals must be met: with 20 zombies and 1 boss, the twentieth zombie does not end the
  // level while the boss lives. Survival is left out, so clearing the totals does not win it.
  if (gm->zombieKilled == gm->maxZombie && gm->bossKilled == gm->maxBoss && mode != TypeOffline::Survival) {
    gm->statusGame = GameManager::StatusGame::End;
    gm->isOfflineWin = true;
  }
}

// --- hits ---

void Enemy::TakeHit(float damage) {
  // isDeath is set by the next update, not here, so several hits in one frame can all count and
  // push the health below 0; the update then brings it back to 0.
  if (isDeath) return;
  if (!isResistanceEffect)
    if (Animator* a = animator.Get()) a->Play("Hit", 1, 0.3f);
  hp -= damage;
  sp += damage * extraSP;
  if (GameManager* gm = Manager())
    if (Node* at = GetNode()->FindChild("PositionHit")) gm->CreateEffectHit(at);
}

// --- helpers ---

void Enemy::FaceTarget(const glm::vec3& destination) {
  glm::vec3 direction = destination - GetNode()->Position();
  // Dropping the height difference keeps the enemy upright when the target stands higher or lower.
  direction.y = 0;
  // A target straight above or below leaves no direction; atan2 of two zeros would turn the enemy
  // towards yaw 0.
  if (glm::dot(direction, direction) < 1e-8f) return;
  const float yaw = std::atan2(direction.x, direction.z);
  const glm::quat wanted = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
  // Each call covers a fifth of the remaining angle, so a 90 degree turn leaves 72, then 57.6. The
  // step is per call, not per second.
  GetNode()->SetRotation(glm::slerp(GetNode()->Rotation(), wanted, 0.2f));
}

void Enemy::ResetAttackBoxCollider() { SetBoxEnabled(GetNode()->FindChild("AttackBox"), true); }

float Enemy::DistanceToTarget() const {
  const Node* t = target.Get();
  // No target gives 0, which would pass as within reach, so callers make sure there is a target
  // first.
  return t ? glm::distance(t->Position(), GetNode()->Position()) : 0.0f;
}

// The agent bound at set-up (none once dead, or for an enemy built without navigation).
void Enemy::StopAgent() {
  if (NavMeshAgent* a = nav.Get()) {
    // The destination stays set. Zero speed stops further walking and zero velocity removes the
    // remaining glide; HandleMove has to give the speed back.
    a->speed = 0;
    a->SetVelocity(glm::vec3(0.0f));
  }
}

void Enemy::SetAgentDestination(const glm::vec3& p) {
  if (NavMeshAgent* a = nav.Get()) a->SetDestination(p);
}

void Enemy::SetAgentSpeed(float speed) {
  if (NavMeshAgent* a = nav.Get()) a->speed = speed;
}

Node* Enemy::SkillEffect() const { return GetNode()->GetChild(kSkillEffectChild); }

void Enemy::SetAnimBool(const std::string& name, bool value) {
  if (Animator* a = animator.Get()) a->SetBool(name, value);
}

bool Enemy::LayerStateIs(int layer, const std::string& state) const {
  const Animator* a = animator.Get();
  // False without an animator, in which case the clock of a timed skill does not start.
  return a && a->IsInState(layer, state);
}

std::string Enemy::DumpState() const {
  // The names must follow the order of the Status values, which index this table.
  static constexpr const char* kStatus[] = {"Idle", "Move", "Attack", "Skill"};
  return Str("type=", static_cast<int>(type), " status=", kStatus[static_cast<int>(status)], " hp=", hp);
}

}  // namespace arena
