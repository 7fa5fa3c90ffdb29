#include "match/AutoplayBrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "fighters/Player.h"
#include "fighters/Skill.h"
#include "match/GameManager.h"
#include "match/offline/Captive.h"
#include "match/offline/Enemy.h"
#include "match/offline/OfflineAgent.h"
#include "match/offline/Portal.h"
#include "match/offline/ProtectObject.h"
#include "match/offline/SupportProp.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

namespace arena {

namespace {
glm::vec3 Flat(glm::vec3 v) {
  v.y = 0;
  return v;
}
Node* NodeOf(const Ref<Button>& b) { return b ? b->GetNode() : nullptr; }
float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(a - b)); }
glm::vec3 FacingOf(const Node* body) { return glm::normalize(Flat(body->Forward()) + glm::vec3(0, 0, 1e-6f)); }
glm::vec3 Unit(const glm::vec3& v, const glm::vec3& fallback) {
  const float l = glm::length(Flat(v));
  return l > 1e-4f ? Flat(v) / l : fallback;
}
// A boss's skill zones: what it drops or spreads (each carries a Skill), and the effect it
// shows on itself while the skill plays (child 4).
constexpr float kDropZoneRadius = 4.5f;
constexpr float kBossZoneRadius = 5.5f;
// The arena's walkable ground ends about this far from its centre (the origin).
constexpr float kOpenGround = 32.0f;
// A portal in the skill's line outweighs any group.
constexpr float kPortalWorth = 100.0f;
}  // namespace

void AutoplayBrain::OnUpdate() {
  GameManager* gm = GameManager::Instance;
  Player* me = gm ? gm->mainPlayer.Get() : nullptr;
  if (!me || me->isDeath || gm->statusGame != GameManager::StatusGame::Playing) {
    ReleaseAll();
    return;
  }
  const float dt = Time::DeltaTime();
  timeThink_ += dt;
  timeBreakAway_ -= dt;
  timeRest_ -= dt;
  sinceRunPress_ += dt;
  if (me->isAttackWindReady)
    timeSkillReady_ += dt;
  else
    timeSkillReady_ = 0;
  if (timeThink_ < thinkInterval) return;
  timeThink_ = 0;
  Think(*gm, *me);
}

AutoplayBrain::Sight AutoplayBrain::Look(const Player& me) const {
  Sight s;
  Node* body = me.GetNode();
  const glm::vec3 from = body->Position();
  const glm::vec3 forward = FacingOf(body);
  // Living enemies, and the fighters of another side (a duel's bot).
  for (Enemy* e : FindAll<Enemy>()) {
    if (e->isDeath) continue;
    const glm::vec3 at = e->GetNode()->Position();
    s.foes.push_back({at, Distance(at, from), e->type != Enemy::Type::Zombie});
    if (e->type == Enemy::Type::Zombie) continue;
    // Bosses that show their skill on themselves (the others carry an ornament as child 4).
    const bool showsOnSelf =
        e->type == Enemy::Type::Boss1 || e->type == Enemy::Type::Boss3 || e->type == Enemy::Type::Boss4;
    Node* effect = e->GetNode()->GetChild(4);
    const bool showsSkill = (showsOnSelf && effect && effect->ActiveInHierarchy()) ||
                            (e->skillBoss6 && e->skillBoss6->ActiveInHierarchy());
    if (showsSkill && Distance(at, from) < kBossZoneRadius + dangerMargin &&
        (!s.inDanger || Distance(at, from) < Distance(s.dangerAt, from))) {
      s.inDanger = true;
      s.dangerAt = at;
    }
  }
  for (Player* p : FindAll<Player>())
    if (p != &me && !p->isDeath && p->idPlayer != me.idPlayer) {
      const glm::vec3 at = p->GetNode()->Position();
      s.foes.push_back({at, Distance(at, from), false});
    }
  for (Skill* k : FindAll<Skill>()) {
    const glm::vec3 at = k->GetNode()->Position();
    if (Distance(at, from) < kDropZoneRadius + dangerMargin &&
        (!s.inDanger || Distance(at, from) < Distance(s.dangerAt, from))) {
      s.inDanger = true;
      s.dangerAt = at;
    }
  }
  std::sort(s.foes.begin(), s.foes.end(), [](const Foe& a, const Foe& b) { return a.distance < b.distance; });
  glm::vec3 centroid(0.0f);
  for (const Foe& f : s.foes) {
    const float bossReach = f.boss ? 1.5f : 0.0f;  // bosses reach further
    if (f.distance < threatRadius + bossReach) {
      ++s.threats;
      centroid += f.at;
      s.bossThreat = s.bossThreat || f.boss;
    }
    const glm::vec3 dir = Unit(f.at - from, forward);
    if (f.distance < reach && glm::dot(dir, forward) > std::cos(glm::radians(strikeDegrees))) s.inReach = true;
  }
  if (s.threats > 0) s.threatCentre = centroid / static_cast<float>(s.threats);
  for (const Foe& f : s.foes)
    if (f.distance < closingRadius) ++s.closing;
  return s;
}

float AutoplayBrain::LineWorth(const Sight& s, const glm::vec3& from, const glm::vec3& dir, bool portals) const {
  const glm::vec3 side(dir.z, 0, -dir.x);
  auto inLine = [&](const glm::vec3& at, float radius) {
    const glm::vec3 to = Flat(at - from);
    const float along = glm::dot(to, dir);
    return along > -0.5f && along < skillLength && std::abs(glm::dot(to, side)) < skillHalfWidth + radius;
  };
  float worth = 0;
  for (const Foe& f : s.foes) {
    if (f.distance > skillLength + 2) break;
    if (inLine(f.at, f.boss ? 0.8f : 0.4f)) worth += f.boss ? 3.0f : 1.0f;
  }
  if (portals)
    for (Portal* p : FindAll<Portal>()) {
      // The skill starts a little ahead of the fighter: a portal it stands against is missed.
      const glm::vec3 to = Flat(p->GetNode()->Position() - from);
      const float along = glm::dot(to, dir);
      if (!p->isDestroy && along > skillMinPortal && along < skillLength && std::abs(glm::dot(to, side)) < 1.2f)
        worth += kPortalWorth;
    }
  return worth;
}

const AutoplayBrain::Foe* AutoplayBrain::EdgeTarget(const Sight& s) const {
  const Foe* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Foe& f : s.foes) {
    if (f.distance > bestScore) break;  // sorted: nothing further can score lower
    int beside = 0;
    for (const Foe& g : s.foes)
      if (&g != &f && Distance(g.at, f.at) < 3.0f) ++beside;
    const float score = f.distance + 2.0f * static_cast<float>(beside);
    if (score < bestScore) {
      bestScore = score;
      best = &f;
    }
  }
  return best;
}

void AutoplayBrain::KeepClear(const Player& me, const Sight& s, const Foe& target, bool shielded, glm::vec3* goal,
                              float* stopAt, float* runDegrees) const {
  if (shielded) return;
  int close = 0;  // others about as near as the target: a group, not its edge
  for (const Foe& g : s.foes) {
    if (g.distance > target.distance + groupDepth) break;
    if (&g != &target) ++close;
  }
  // Low on health it keeps clear of any pair.
  const bool low = me.maxHP > 0 && me.hp < me.maxHP * lowShare;
  // A boss is worn down by the skill from a distance, unless the match is a duel of bosses.
  const bool avoidBoss = target.boss && static_cast<int>(s.foes.size()) > 1;
  if (!avoidBoss && close < (low ? 1 : groupCount)) return;
  *goal = me.GetNode()->Position() + BreakAwayDirection(me, s) * 8.0f;
  *stopAt = 0;
  *runDegrees = 100.0f;
}

glm::vec3 AutoplayBrain::BreakAwayDirection(const Player& me, const Sight& s) const {
  const glm::vec3 from = Flat(me.GetNode()->Position());
  const glm::vec3 forward = FacingOf(me.GetNode());
  glm::vec3 best = -forward;
  float bestCost = std::numeric_limits<float>::max();
  for (int i = 0; i < 16; ++i) {
    const float a = glm::radians(22.5f * static_cast<float>(i));
    const glm::vec3 u(std::sin(a), 0, std::cos(a));
    float cost = 0.8f * std::acos(glm::clamp(glm::dot(u, forward), -1.0f, 1.0f)) / 3.14159265f;
    for (const Foe& f : s.foes) {
      if (f.distance > 12.0f) break;
      const float toward = glm::dot(u, Unit(f.at - from, forward));
      if (toward > 0) cost += toward * toward * (1.0f - f.distance / 12.0f) * (f.boss ? 3.0f : 1.5f);
    }
    if (s.inDanger) {
      const float toward = glm::dot(u, Unit(s.dangerAt - from, forward));
      if (toward > -0.3f) cost += (toward + 0.3f) * 6.0f;
    }
    const float out = glm::length(from + u * 8.0f) - kOpenGround;
    if (out > 0) cost += out * 0.5f;
    // A rock or a wall in the way: the walkable path there bends or stops short.
    if (OfflineAgent::FindPath(from, from + u * 6.0f, probe_) &&
        (probe_.size() > 2 || Distance(probe_.back(), from + u * 6.0f) > 1.0f))
      cost += 2.0f;
    const float astray = Distance(from + u * 8.0f, anchor_) - anchorRadius_;
    if (astray > 0) cost += astray * 0.25f;
    if (cost < bestCost) {
      bestCost = cost;
      best = u;
    }
  }
  return best;
}

void AutoplayBrain::Think(GameManager& gm, Player& me) {
  const Sight s = Look(me);
  Node* body = me.GetNode();
  const glm::vec3 from = body->Position();
  const glm::vec3 forward = FacingOf(body);
  const bool destroy = gm.typeOffline == GameManager::TypeOffline::Destroy;
  const bool rescue = gm.typeOffline == GameManager::TypeOffline::Rescue;
  const bool hurt = me.maxHP > 0 && me.hp < me.maxHP * hurtShare;
  // A health pack refills armor too: worth a detour once the armor is nearly gone.
  const bool worn = hurt || (me.maxArmor > 0 && me.armor < me.maxArmor * wornArmorShare && me.hp < me.maxHP * wornShare);
  // Shielded it fights on in a crowd, but keeps the shield's last moments to get out.
  const bool shielded =
      me.isImmortal || (me.isDefenseEffect && me.timeDefenseEffect < Player::kShieldDuration - shieldExitSeconds);

  // The shield: when several are about to strike, a boss is close, or inside a skill zone.
  if (me.isDefense && !me.isDefenseEffect && !me.isImmortal &&
      (s.threats >= shieldCrowd || s.bossThreat || s.inDanger || (hurt && s.threats > 0)))
    Click(NodeOf(gm.defenseButton));

  // The skill: a group, a boss or a portal in its line; a charge kept long lowers the bar.
  // A Destroy level keeps it for the portals (ten times a blow), unless swamped.
  float need = static_cast<float>(skillGroup);
  if (timeSkillReady_ > 6.0f) need -= 1;
  if (timeSkillReady_ > 12.0f) need -= 1;
  if (s.threats >= crowdCount) need = std::min(need, 2.0f);
  if (destroy) need = s.threats >= 2 * crowdCount + 1 ? 3.0f : kPortalWorth;
  bool skillAim = false;
  glm::vec3 skillAt{0.0f};
  if (me.isAttackWindReady) {
    if (LineWorth(s, from, forward, destroy) >= need) {
      Click(NodeOf(gm.attackButton1));
    } else if (!s.inDanger) {
      // With nobody close it may turn right round for a line; else only a little.
      const bool room = s.threats == 0 && (s.foes.empty() || s.foes[0].distance > 5.0f);
      const float aimLimit = room ? 180.0f : skillAimDegrees;
      float best = need - 0.5f;
      auto consider = [&](const glm::vec3& at) {
        const glm::vec3 dir = Unit(at - from, forward);
        if (glm::dot(dir, forward) < std::cos(glm::radians(aimLimit)) - 1e-3f) return;
        if (const float w = LineWorth(s, from, dir, destroy); w > best) {
          best = w;
          skillAt = at;
          skillAim = true;
        }
      };
      for (const Foe& f : s.foes) {
        if (f.distance > skillLength) break;
        consider(f.at);
      }
      if (destroy)
        for (Portal* p : FindAll<Portal>())
          if (!p->isDestroy && Distance(p->GetNode()->Position(), from) < skillLength) consider(p->GetNode()->Position());
    }
  }

  // Break away from a crowd (never while shielded), back to the fight once clear.
  if (timeBreakAway_ > 0 && (s.foes.empty() || s.foes[0].distance > clearRadius || shielded)) {
    timeBreakAway_ = 0;
    timeRest_ = turnBackRest;
  }
  // At a portal it stands a larger crowd: the portal is what counts.
  glm::vec3 portalAt;
  const bool atPortal = destroy && FindPortal(from, &portalAt) && Distance(portalAt, from) < portalReach + 1.5f;
  const int crowd = atPortal && !hurt ? 2 * crowdCount : crowdCount;
  if (timeBreakAway_ <= 0 && timeRest_ <= 0 && !shielded && (s.threats >= crowd || s.closing >= closingCount + crowd - crowdCount))
    timeBreakAway_ = breakAwaySeconds;
  // Where a break-away should stay near: the generator to guard, the portal to strike.
  anchor_ = glm::vec3(0.0f);
  anchorRadius_ = kOpenGround;
  if (gm.typeOffline == GameManager::TypeOffline::Protect) {
    float nearest = std::numeric_limits<float>::max();
    for (ProtectObject* p : FindAll<ProtectObject>())
      if (!p->isDestroy && Distance(p->GetNode()->Position(), from) < nearest) {
        nearest = Distance(p->GetNode()->Position(), from);
        anchor_ = p->GetNode()->Position();
        anchorRadius_ = guardStay;
      }
  } else if (destroy && FindPortal(from, &anchor_)) {
    anchorRadius_ = portalStay;
  }
  // Pinned (against a wall or in a ring of them), fight where it stands.
  if (Distance(from, lastPosition_) > 0.8f || !(timeBreakAway_ > 0 || s.inDanger)) {
    lastPosition_ = from;
    timeStuck_ = 0;
  } else {
    timeStuck_ += thinkInterval;
  }
  const bool pinned = timeStuck_ > 0.6f;
  if (pinned) timeBreakAway_ = 0;
  const bool breakingAway = timeBreakAway_ > 0;

  glm::vec3 goal;
  bool go = false, strikeGoal = false;
  float stopAt = reach, runDegrees = runAimDegrees;
  if (s.inDanger && !pinned) {
    goal = from + BreakAwayDirection(me, s) * 8.0f;
    go = true;
    stopAt = 0;
    runDegrees = 120.0f;
  } else if (breakingAway) {
    goal = from + BreakAwayDirection(me, s) * 8.0f;
    go = true;
    stopAt = 0;
    runDegrees = 100.0f;
  } else if (worn && FindHealthPack(from, &goal)) {
    go = true;
    stopAt = 0;
  } else if (skillAim) {
    goal = skillAt;
    go = true;
    stopAt = std::max(reach, Distance(skillAt, from));  // turn, don't walk
  } else if (const Foe* f = EdgeTarget(s); f && f->distance < (destroy || rescue ? reach : engageRadius)) {
    goal = f->at;
    go = true;
    KeepClear(me, s, *f, shielded, &goal, &stopAt, &runDegrees);
  } else if (Objective(gm, me, s, &goal, &stopAt, &strikeGoal)) {
    go = true;
  } else if (f) {
    goal = f->at;
    go = true;
    KeepClear(me, s, *f, shielded, &goal, &stopAt, &runDegrees);
  } else if (FindPortal(from, &goal)) {
    go = strikeGoal = true;
    stopAt = portalStand;
  }
  if (!go) {
    ReleaseAll();
    return;
  }
  const float distance = Distance(goal, from);
  // Far from the goal, head for the next corner of the walkable path; close, face it.
  const glm::vec3 aim = distance > stopAt + cornerReached ? NextCorner(from, goal) : goal;
  Steer(gm, me, aim, distance > stopAt, runDegrees);
  const glm::vec3 toGoal = Unit(goal - from, forward);
  const bool goalInReach =
      strikeGoal && distance < portalReach && glm::dot(toGoal, forward) > std::cos(glm::radians(strikeDegrees));
  // A swing would drop a skill shot being lined up (the skill waits for a free fighter).
  const bool linesUp = skillAim || (destroy && me.isAttackWindReady && s.threats < crowdCount);
  if ((pinned || (!breakingAway && !s.inDanger)) && !linesUp && (s.inReach || goalInReach))
    Click(NodeOf(gm.attackButton2));
}

bool AutoplayBrain::Objective(GameManager& gm, const Player& me, const Sight& s, glm::vec3* goal, float* stopAt,
                              bool* strikeGoal) const {
  const glm::vec3 from = me.GetNode()->Position();
  if (gm.statusNetwork != GameManager::StatusNetwork::Offline) return false;
  switch (gm.typeOffline) {
    case GameManager::TypeOffline::Rescue: {
      // Into the nearest closed cage; with every cage open, onto the pad with the followers.
      float bestCage = std::numeric_limits<float>::max(), farthest = 0;
      glm::vec3 straggler{0.0f};
      bool following = false;
      for (Captive* c : FindAll<Captive>()) {
        if (c->isDisable) continue;
        const glm::vec3 at = c->GetNode()->Position();
        const float d = Distance(at, from);
        if (c->isArrested) {
          if (d < bestCage) {
            bestCage = d;
            *goal = at;
          }
        } else {
          following = true;
          if (d > farthest) {
            farthest = d;
            straggler = at;
          }
        }
      }
      *stopAt = 0;
      if (bestCage < std::numeric_limits<float>::max()) return true;
      if (!following) return false;
      if (farthest > straggleDistance) {  // go back towards the one left behind
        *goal = straggler;
        *stopAt = Captive::kStandDistance;
        return true;
      }
      for (BoxCollider* box : FindAll<BoxCollider>())
        if (box->GetNode()->CompareTag("Helicopter")) {
          *goal = box->GetNode()->Position();
          return true;
        }
      return false;
    }
    case GameManager::TypeOffline::Destroy:
      // With the skill charged it stands off to send it through the portal; else up close.
      if (!FindPortal(from, goal)) return false;
      *strikeGoal = true;
      *stopAt = me.isAttackWindReady ? skillStandOff : portalStand;
      return true;
    case GameManager::TypeOffline::Protect: {
      // The zombie closest to a standing generator, when one comes near; else guard the nearest.
      std::vector<glm::vec3> generators;
      for (ProtectObject* p : FindAll<ProtectObject>())
        if (!p->isDestroy) generators.push_back(p->GetNode()->Position());
      if (generators.empty()) return false;
      float best = guardRadius;
      bool threat = false;
      for (Enemy* e : FindAll<Enemy>()) {
        if (e->isDeath) continue;
        const glm::vec3 at = e->GetNode()->Position();
        for (const glm::vec3& g : generators)
          if (const float d = Distance(at, g); d < best) {
            best = d;
            *goal = at;
            threat = true;
          }
      }
      if (threat) return true;
      float nearest = std::numeric_limits<float>::max();
      for (const glm::vec3& g : generators)
        if (const float d = Distance(g, from); d < nearest) {
          nearest = d;
          *goal = g;
        }
      *stopAt = 4.0f;
      return s.foes.empty() || s.foes[0].distance > guardRadius;
    }
    default: return false;
  }
}

glm::vec3 AutoplayBrain::NextCorner(const glm::vec3& from, const glm::vec3& goal) {
  if (!OfflineAgent::FindPath(from, goal, corners_) || corners_.size() < 2) return goal;
  for (size_t i = 1; i < corners_.size(); ++i)
    if (Distance(corners_[i], from) > cornerReached || i + 1 == corners_.size()) return corners_[i];
  return goal;
}

void AutoplayBrain::Steer(GameManager& gm, Player& me, const glm::vec3& aim, bool run, float runDegrees) {
  Node* body = me.GetNode();
  const glm::vec3 to = Flat(aim - body->Position());
  const float distance = glm::length(to);
  const glm::vec3 forward = glm::normalize(Flat(body->Forward()) + glm::vec3(0, 0, 1e-6f));
  const glm::vec3 dir = distance > 1e-4f ? to / distance : forward;
  const float off = glm::degrees(std::acos(glm::clamp(glm::dot(forward, dir), -1.0f, 1.0f)));
  const bool onRight = glm::dot(dir, Flat(body->Right())) > 0;
  // Let go of one turn control before pressing the other: releasing either one stops turning.
  const bool turnRight = off > aimDegrees && onRight, turnLeft = off > aimDegrees && !onRight;
  if (!turnRight) Hold(gm.rotateRightButton.Get(), false, &right_);
  if (!turnLeft) Hold(gm.rotateLeftButton.Get(), false, &left_);
  Hold(gm.rotateRightButton.Get(), turnRight, &right_);
  Hold(gm.rotateLeftButton.Get(), turnLeft, &left_);
  // A point inside the running turn's circle is never reached by running: turn first.
  const bool insideTurn =
      off > aimDegrees && distance < 2.0f * turnRadius * std::sin(glm::radians(std::min(off, 90.0f)));
  // Two quick presses would lock RUN on: a new press waits, and a lock found on is let go.
  const bool wantRun = run && off < runDegrees && !insideTurn;
  if (me.moveInput.RunLocked() && !run_) {
    Hold(gm.runButton.Get(), true, &run_);
    Hold(gm.runButton.Get(), false, &run_);
    sinceRunPress_ = 0;
  } else if (!wantRun || run_ || sinceRunPress_ > MoveInput::kLockSeconds + 0.1f) {
    if (wantRun && !run_) sinceRunPress_ = 0;
    Hold(gm.runButton.Get(), wantRun, &run_);
  }
}

bool AutoplayBrain::FindHealthPack(const glm::vec3& from, glm::vec3* at) const {
  float best = std::numeric_limits<float>::max();
  for (SupportProp* p : FindAll<SupportProp>()) {
    if (p->type != SupportProp::Type::HP || !p->isReady) continue;
    const float d = Distance(p->GetNode()->Position(), from);
    if (d < best) {
      best = d;
      *at = p->GetNode()->Position();
    }
  }
  return best < std::numeric_limits<float>::max();
}

bool AutoplayBrain::FindPortal(const glm::vec3& from, glm::vec3* at) const {
  // The most damaged standing portal first (so strikes are not shared between two), then
  // the nearest.
  float best = std::numeric_limits<float>::max();
  for (Portal* p : FindAll<Portal>()) {
    if (p->isDestroy) continue;
    const float share = p->maxHP > 0 ? p->hp / p->maxHP : 1.0f;
    const float score = share * 1000.0f + Distance(p->GetNode()->Position(), from);
    if (score < best) {
      best = score;
      *at = p->GetNode()->Position();
    }
  }
  return best < std::numeric_limits<float>::max();
}

void AutoplayBrain::Hold(Node* control, bool pressed, bool* held) {
  if (pressed == *held) return;
  *held = pressed;
  PointerEvents* events = control ? control->GetComponent<PointerEvents>() : nullptr;
  if (!events) return;
  const PointerEventData e;
  if (pressed)
    events->PointerDown(e);
  else
    events->PointerUp(e);
}

void AutoplayBrain::ReleaseAll() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  Hold(gm->runButton.Get(), false, &run_);
  Hold(gm->rotateLeftButton.Get(), false, &left_);
  Hold(gm->rotateRightButton.Get(), false, &right_);
}

void AutoplayBrain::Click(Node* button) {
  if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->Click();
}

}  // namespace arena
