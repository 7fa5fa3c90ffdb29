#include "match/AutoplayOnline.h"

#include <cmath>
#include <limits>

#include "fighters/ExplosionEffect.h"
#include "fighters/Player.h"
#include "match/AutoplayBrain.h"
#include "match/GameManager.h"
#include "match/offline/OfflineAgent.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

namespace arena {

namespace {
glm::vec3 Flat(glm::vec3 v) {
  v.y = 0;
  return v;
}
float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(a - b)); }
glm::vec3 FlatForward(const Node* n) { return glm::normalize(Flat(n->Forward()) + glm::vec3(0, 0, 1e-6f)); }
// The angle between n's facing and the way to `at`, degrees.
float OffFacing(const Node* n, const glm::vec3& at) {
  const glm::vec3 to = Flat(at - n->Position());
  const float d = glm::length(to);
  if (d < 1e-4f) return 0;
  return glm::degrees(std::acos(glm::clamp(glm::dot(FlatForward(n), to / d), -1.0f, 1.0f)));
}
void Click(const Ref<Button>& b) {
  if (Button* button = b.Get()) button->Click();
}
bool Protected(const Player& p) { return p.isImmortal || p.isDefenseEffect; }
}  // namespace

void AutoplayOnline::OnUpdate() {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->statusNetwork != GameManager::StatusNetwork::Online) return;
  ReadResult(*gm);
  if (!playing_) {
    // Online from here on: this brain plays the fighter, the offline one stands down.
    if (auto* offline = GetComponent<AutoplayBrain>()) offline->SetEnabled(false);
    playing_ = true;
  }
  Player* me = gm->mainPlayer.Get();
  if (!me || me->isDeath || gm->statusGame != GameManager::StatusGame::Playing) {
    ReleaseAll(*gm);
    return;
  }
  timeThink_ += Time::DeltaTime();
  if (timeThink_ < thinkInterval) return;
  timeThink_ = 0;
  Think(*gm, *me);
}

void AutoplayOnline::ReadResult(GameManager& gm) {
  Node* screen = gm.endGameUI.Get();
  if (pressed_ || !screen || !screen->ActiveInHierarchy()) return;
  timeResult_ += Time::DeltaTime();
  if (timeResult_ < readSeconds) return;
  // The card's buttons: child 11 of the card (endGameUI 1/0/0/0), HOME first.
  Node* home = screen;
  for (int i : {1, 0, 0, 0, 11, 0}) home = home ? home->GetChild(i) : nullptr;
  if (Button* b = home ? home->GetComponent<Button>() : nullptr) {
    b->Click();
    pressed_ = true;
  }
}

std::vector<AutoplayOnline::Foe> AutoplayOnline::Foes(const Player& me) const {
  std::vector<Foe> out;
  const glm::vec3 from = me.GetNode()->Position();
  for (Player* p : FindAll<Player>()) {
    if (p == &me || p->isDeath || p->idPlayer == me.idPlayer) continue;
    const glm::vec3 at = p->GetNode()->Position();
    out.push_back({p, at, Distance(at, from), !Protected(*p)});
  }
  return out;
}

// An enemy's skill effect is out, near and flying this way.
bool AutoplayOnline::EffectComing(const Player& me) const {
  const glm::vec3 at = me.GetNode()->Position();
  for (ExplosionEffect* e : FindAll<ExplosionEffect>()) {
    Player* owner = e->player.Get();
    if (!owner || owner == &me || owner->idPlayer == me.idPlayer) continue;
    const Node* n = e->GetNode();
    if (Distance(n->Position(), at) < effectRadius && OffFacing(n, at) < 45.0f) return true;
  }
  return false;
}

void AutoplayOnline::Think(GameManager& gm, Player& me) {
  Node* body = me.GetNode();
  const glm::vec3 from = body->Position();
  const std::vector<Foe> foes = Foes(me);
  if (foes.empty()) {
    ReleaseAll(gm);
    return;
  }
  const bool shieldReady = me.isDefense;
  // Protected for a while yet: it stops closing in a little before the protection runs out.
  const bool safe = (me.isImmortal && me.timeImmortal < Player::kSpawnProtection - protectionMargin) ||
                    (me.isDefenseEffect && me.timeDefenseEffect < Player::kShieldDuration - protectionMargin);

  // The shield answers a swing close by, a crowd, or an effect on its way.
  int close = 0;
  bool swing = false;
  for (const Foe& f : foes)
    if (f.distance < swingRadius) {
      ++close;
      swing = swing || f.player->isAttacking;
    }
  if (!Protected(me) && shieldReady && (swing || close >= 2 || EffectComing(me))) Click(gm.defenseButton);

  // The target: near, with little company, and open to a strike if any enemy is.
  bool anyOpen = false;
  for (const Foe& f : foes) anyOpen = anyOpen || f.open;
  const Foe* target = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Foe& f : foes) {
    if (anyOpen && !f.open) continue;
    int company = 0;
    for (const Foe& g : foes)
      if (&g != &f && Distance(g.at, f.at) < companyRadius) ++company;
    const float score = f.distance + companyCost * static_cast<float>(company);
    if (score < best) {
      best = score;
      target = &f;
    }
  }

  // Strike what is in reach in front; cast the skill along the target's line when charged.
  for (const Foe& f : foes)
    if (f.open && f.distance < reach && OffFacing(body, f.at) < strikeDegrees) {
      Click(gm.attackButton2);
      break;
    }
  if (me.isAttackWindReady && target->open && target->distance < skillReach &&
      OffFacing(body, target->at) < skillDegrees)
    Click(gm.attackButton1);

  // Bold only while nothing can hurt it or the shield can answer the first swing; a charged
  // skill alone is cast from a distance, at whoever comes into its path.
  const bool bold = safe || shieldReady;
  if (bold || !target->open || me.isAttackWindReady) {
    if (!bold) {
      // Waits at a distance, facing the target: for its protection to run out, or (with the
      // skill charged) for it to walk into the effect's path; backs off from a closer one.
      const float hold = me.isAttackWindReady && target->open ? swingRadius : keepAway;
      if (target->distance < hold) {
        Steer(gm, me, from + Flat(from - target->at), true);
        return;
      }
      Steer(gm, me, target->at, false);
      return;
    }
    const float stopAt = reach * 0.6f;
    const glm::vec3 aim = target->distance > stopAt + cornerReached ? NextCorner(from, target->at) : target->at;
    Steer(gm, me, aim, target->distance > stopAt);
    return;
  }
  // Nothing to cover it: away from every enemy within a bot's striking range, weighted by
  // nearness, leaning towards the arena's centre so as not to be pinned to a wall.
  glm::vec3 away(0.0f);
  for (const Foe& f : foes)
    if (f.distance < keepAway) away += Flat(from - f.at) / std::max(1.0f, f.distance * f.distance);
  if (glm::length(away) < 1e-5f) {
    Steer(gm, me, target->at, false);  // out of everyone's range: face the one it will fight
    return;
  }
  away = glm::normalize(away);
  const glm::vec3 centre = Flat(-from);
  if (glm::length(centre) > 1e-3f) away += glm::normalize(centre) * std::min(1.0f, glm::length(centre) / 30.0f);
  Steer(gm, me, NextCorner(from, from + away * 8.0f), true);
}

glm::vec3 AutoplayOnline::NextCorner(const glm::vec3& from, const glm::vec3& goal) {
  if (!OfflineAgent::FindPath(from, goal, corners_) || corners_.size() < 2) return goal;
  for (size_t i = 1; i < corners_.size(); ++i)
    if (Distance(corners_[i], from) > cornerReached || i + 1 == corners_.size()) return corners_[i];
  return goal;
}

void AutoplayOnline::Steer(GameManager& gm, Player& me, const glm::vec3& aim, bool run) {
  Node* body = me.GetNode();
  const float off = OffFacing(body, aim);
  const bool onRight = glm::dot(Flat(aim - body->Position()), Flat(body->Right())) > 0;
  // Let go of one turn control before pressing the other: releasing either one stops turning.
  const bool turnRight = off > aimDegrees && onRight, turnLeft = off > aimDegrees && !onRight;
  if (!turnRight) AutoplayBrain::Hold(gm.rotateRightButton.Get(), false, &right_);
  if (!turnLeft) AutoplayBrain::Hold(gm.rotateLeftButton.Get(), false, &left_);
  AutoplayBrain::Hold(gm.rotateRightButton.Get(), turnRight, &right_);
  AutoplayBrain::Hold(gm.rotateLeftButton.Get(), turnLeft, &left_);
  AutoplayBrain::Hold(gm.runButton.Get(), run && off < runAimDegrees, &run_);
}

void AutoplayOnline::ReleaseAll(GameManager& gm) {
  AutoplayBrain::Hold(gm.runButton.Get(), false, &run_);
  AutoplayBrain::Hold(gm.rotateLeftButton.Get(), false, &left_);
  AutoplayBrain::Hold(gm.rotateRightButton.Get(), false, &right_);
}

}  // namespace arena
