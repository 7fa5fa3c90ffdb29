#include "match/AutoplayBrain.h"

#include <cmath>
#include <limits>
#include <vector>

#include "fighters/Player.h"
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
}  // namespace

void AutoplayBrain::OnUpdate() {
  GameManager* gm = GameManager::Instance;
  Player* me = gm ? gm->mainPlayer.Get() : nullptr;
  if (!me || me->isDeath || gm->statusGame != GameManager::StatusGame::Playing) {
    ReleaseAll();
    return;
  }
  timeThink_ += Time::DeltaTime();
  timeRetreat_ -= Time::DeltaTime();
  if (timeThink_ < thinkInterval) return;
  timeThink_ = 0;
  Think(*gm, *me);
}

AutoplayBrain::Sight AutoplayBrain::Look(const Player& me) const {
  Sight s;
  Node* body = me.GetNode();
  const glm::vec3 from = body->Position();
  const glm::vec3 forward = glm::normalize(Flat(body->Forward()) + glm::vec3(0, 0, 1e-6f));
  glm::vec3 centroid(0.0f);
  float best = std::numeric_limits<float>::max();
  // Living enemies, and the fighters of another side (a duel's bot).
  std::vector<glm::vec3> targets;
  for (Enemy* e : FindAll<Enemy>())
    if (!e->isDeath) targets.push_back(e->GetNode()->Position());
  for (Player* p : FindAll<Player>())
    if (p != &me && !p->isDeath && p->idPlayer != me.idPlayer) targets.push_back(p->GetNode()->Position());
  for (const glm::vec3& at : targets) {
    const float d = Distance(at, from);
    if (d < crowdRadius) {
      ++s.crowd;
      centroid += at;
    }
    const glm::vec3 dir = d > 1e-4f ? Flat(at - from) / d : forward;
    if (d < reach && glm::dot(dir, forward) > std::cos(glm::radians(strikeDegrees))) s.inReach = true;
    if (d < best) {
      best = d;
      s.enemy = at;
      s.hasEnemy = true;
    }
  }
  if (s.crowd > 0) s.crowdCentre = centroid / static_cast<float>(s.crowd);
  s.nearest = best;
  return s;
}

void AutoplayBrain::Think(GameManager& gm, Player& me) {
  const Sight s = Look(me);
  const glm::vec3 from = me.GetNode()->Position();
  const bool hurt = me.maxHP > 0 && me.hp < me.maxHP * hurtShare;
  glm::vec3 goal;
  bool go = false, strikeGoal = false;
  float stopAt = reach;
  // Too many around and no shield: break away, then turn and fight the ones that follow.
  if (s.crowd >= crowdCount && !ShieldReady(gm) && timeRetreat_ < -retreatRest) timeRetreat_ = retreatSeconds;
  if (timeRetreat_ > 0 && s.crowd > 0) {
    glm::vec3 away = Flat(from - s.crowdCentre);
    const glm::vec3 home = Flat(-from);  // the arena centre is the origin: keep off the walls
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(1, 0, 0);
    if (glm::length(home) > 1e-3f) away += glm::normalize(home) * std::min(1.0f, glm::length(home) / 20.0f);
    goal = from + away * 10.0f;
    go = true;
    stopAt = 0;
  } else if (hurt && FindHealthPack(from, &goal)) {
    go = true;
    stopAt = 0;
  } else if (s.hasEnemy && s.nearest < (gm.typeOffline == GameManager::TypeOffline::Destroy ? reach : engageRadius)) {
    goal = s.enemy;
    go = true;
  } else if (Objective(gm, me, s, &goal, &stopAt, &strikeGoal)) {
    go = true;
  } else if (s.hasEnemy) {
    goal = s.enemy;
    go = true;
  } else if (FindPortal(from, &goal)) {
    go = strikeGoal = true;
    stopAt = portalReach * 0.6f;
  }
  if (!go) {
    ReleaseAll();
    return;
  }
  const bool fighting = timeRetreat_ <= 0;
  const float distance = Distance(goal, from);
  // Far from the goal, head for the next corner of the walkable path; close, face it.
  const glm::vec3 aim = distance > stopAt + cornerReached ? NextCorner(from, goal) : goal;
  Steer(gm, me, aim, distance > stopAt);
  const glm::vec3 forward = glm::normalize(Flat(me.GetNode()->Forward()) + glm::vec3(0, 0, 1e-6f));
  const glm::vec3 toGoal = distance > 1e-4f ? Flat(goal - from) / distance : forward;
  const bool goalInReach =
      strikeGoal && distance < portalReach && glm::dot(toGoal, forward) > std::cos(glm::radians(strikeDegrees));
  if (fighting && (s.inReach || goalInReach)) {
    Click(NodeOf(gm.attackButton2));                            // the normal strike
    if (me.isAttackWindReady) Click(NodeOf(gm.attackButton1));  // the skill, once charged
  }
  if ((hurt && s.nearest < reach * 2) || s.crowd >= crowdCount) Click(NodeOf(gm.defenseButton));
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
      if (!FindPortal(from, goal)) return false;
      *strikeGoal = true;
      *stopAt = portalReach * 0.6f;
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
      return !s.hasEnemy || s.nearest > guardRadius;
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

void AutoplayBrain::Steer(GameManager& gm, Player& me, const glm::vec3& aim, bool run) {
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
  Hold(gm.runButton.Get(), run && off < runAimDegrees, &run_);
}

bool AutoplayBrain::ShieldReady(GameManager& gm) const {
  Button* b = gm.defenseButton.Get();
  return b && b->IsInteractable();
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
