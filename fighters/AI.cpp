/*
 * Drives a computer-controlled fighter through its Player and NavMeshAgent. Online, only the
 * master client decides; the others take velocity, home position and animator values through
 * ReceiveCall. A passive phase tied to the home point firstPosition alternates with a proactive
 * one that chases the target at any distance. ChooseTargetAndPath runs periodically and, through
 * FollowTarget, raises isMustStop when the target is in reach; Strike then waits out a random
 * delay, requests the attack through flags on Player and lowers isMustStop. The stored rating,
 * read in OnStart, sets the skill that scales delay, speed and odds.
 */
#include "fighters/AI.h"

#include <algorithm>
#include <cmath>

#include "fighters/FighterMatch.h"
#include "fighters/FighterNetwork.h"
#include "fighters/FighterPlatform.h"
#include "fighters/Player.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "save/GameMode.h"
#include "save/PrefsKeys.h"

namespace arena {
namespace {

// Succeeds only when argument i exists and holds exactly type T: an int sent where a float is
// expected is refused, not converted, and out stays unchanged.
template <class T>
bool Arg(const net::NetArgs& args, size_t i, T& out) {
  if (i >= args.size()) return false;
  const T* value = std::get_if<T>(&args[i]);
  if (!value) return false;
  out = *value;
  return true;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Each name must match the string its sender uses and a branch in ReceiveCall, or the message is
// dropped.
const char* const AI::kMessages[] = {"SyncPhysic", "SyncFirstPosition", "SyncAnimationFloat", "SyncAnimationBool"};
const int AI::kMessageCount = static_cast<int>(std::size(kMessages));

// ---------------------------------------------------------------- skill

float AI::SkillForRating(int elo) {
  // The division is done in float, so a rating halfway between the bounds gives 0.5 instead of
  // being cut to 0.
  const float s = static_cast<float>(elo - kGentleRating) / static_cast<float>(kSharpRating - kGentleRating);
  return std::clamp(s, 0.0f, 1.0f);
}

float AI::StrikeDelayScale(float s) { return std::exp2(1.0f - 2.0f * std::clamp(s, 0.0f, 1.0f)); }
float AI::RunSpeedScale(float s) { return std::min(1.0f, 0.8f + 0.4f * std::clamp(s, 0.0f, 1.0f)); }
float AI::SkillChance(float s) { return std::min(1.0f, 0.4f + 1.2f * std::clamp(s, 0.0f, 1.0f)); }
float AI::ShieldChance(float s) { return std::min(1.0f, 0.25f + 1.5f * std::clamp(s, 0.0f, 1.0f)); }

namespace {
// A chance of 1 draws nothing, so the plain rules use the generator exactly as written.
bool Chance(float p) { return p >= 1.0f || Random::Value() < p; }
}  // namespace

bool AI::ShortMode() const { return RulesOf(ParseOnlineMode(Prefs::GetString(PrefsKeys::TypeGame))).quickStrikes; }

float AI::DrawStrikeDelay() const {
  // At skill 0 the scale doubles the draw, so the wait can reach twice the mode's maximum.
  const float drawn = Random::Range(0.0f, ShortMode() ? kShortDelayMax : kLongDelayMax);
  return drawn * StrikeDelayScale(skill);
}

float AI::PassiveLength() const { return ShortMode() ? kShortPassive : kLongPassive; }
float AI::ProactiveLength() const { return ShortMode() ? kShortProactive : kLongProactive; }

// ---------------------------------------------------------------- lifecycle

void AI::OnCreate() {
  myTransform = GetNode();
  player = GetNode()->GetComponent<Player>();
  agent = GetNode()->GetComponent<NavMeshAgent>();
  animator = GetNode()->GetComponent<Animator>();
  networkView = GetNode()->GetComponent<NetworkView>();
  firstPosition = GetNode()->Position();
  if (NetworkView* view = networkView.Get()) {
    // The callbacks look the brain up through a Ref on each call, so a call that arrives after it
    // is gone does nothing.
    Ref<AI> self(this);
    for (const char* method : kMessages)
      view->RegisterCall(method, [self](const net::NetCallInfo& call) {
        if (AI* brain = self.Get()) brain->ReceiveCall(call.method, call.args);
      });
  }
}

void AI::OnStart() {
  // Skill comes first, because the delay drawn next is scaled by it.
  skill = SkillForRating(Prefs::GetInt(PrefsKeys::Elo));
  timeDelayAttack = DrawStrikeDelay();
}

// ---------------------------------------------------------------- helpers

bool AI::IsOnline() const {
  return FighterMatch::Instance && FighterMatch::Instance->statusNetwork == FighterMatch::StatusNetwork::Online;
}

// Offline (tests, demos) the brain is its own master.
bool AI::IsMasterClient() const {
  if (!IsOnline()) return true;
  const Player* p = player.Get();
  return p && p->networkView && p->networkView->IsMasterClient();
}

// Gives 0 without a view; ReceiveCall refuses that id.
int AI::ViewId() const {
  const Player* p = player.Get();
  return p && p->networkView ? p->networkView->ViewId() : 0;
}

glm::vec3 AI::Position() const { return GetNode()->Position(); }

bool AI::AgentEnabled() const {
  const NavMeshAgent* a = agent.Get();
  return a && a->Enabled();
}

glm::vec3 AI::AgentVelocity() const {
  const NavMeshAgent* a = agent.Get();
  return a ? a->Velocity() : glm::vec3(0.0f);
}

void AI::SetAgentVelocity(const glm::vec3& velocity) {
  if (NavMeshAgent* a = agent.Get()) a->SetVelocity(velocity);
}

void AI::Walk(const glm::vec3& destination) {
  if (NavMeshAgent* a = agent.Get(); a && a->Enabled()) a->SetDestination(destination);
}

// ---------------------------------------------------------------- per-frame step

void AI::OnUpdate() {
  FighterMatch* gm = FighterMatch::Instance;
  if (!gm || gm->statusGame != FighterMatch::StatusGame::Playing) return;
  Player* self = player.Get();
  if (!self) return;
  MatchRunSpeed();
  if (IsOnline() && !IsMasterClient()) return;
  if (IsOnline()) BroadcastVelocity();
  if (self->isDeath) {
    HoldWhileDead();
    return;
  }
  HandleAttackKey();
  if (!AgentEnabled()) {  // a swing is under way
    RecoverFromLostSwing();
    return;
  }
  timeOffAgent = 0;
  RunPhaseClock();
  timeHandle1 += Time::DeltaTime();
  if (timeHandle1 > kUpdatePeriod) {
    timeHandle1 = 0;
    ChooseTargetAndPath();
  }
  Strike();
  // Measured after Strike, which can stop the agent in this same frame. HandleAttackKey reads the
  // value one frame later.
  isMove = glm::length(AgentVelocity()) > kMovingSpeed;
  self->isMove = isMove;
}

void AI::MatchRunSpeed() {
  const Player* self = player.Get();
  // tempSpeed is the speedRun last applied, so the agent's speed is rewritten only when that
  // changes; a new skill alone does not trigger it.
  if (tempSpeed == self->speedRun) return;
  if (NavMeshAgent* a = agent.Get()) a->speed = self->speedRun * RunSpeedScale(skill);
  tempSpeed = self->speedRun;
}

// The agent's velocity changes a little every frame while it steers; sending each change
// would flood the room (six bots at 60 frames a second are over the room server's message
// budget). A change is sent when it is large enough, at most ten times a second, and a stop
// at once.
void AI::BroadcastVelocity() {
  const glm::vec3 velocity = AgentVelocity();
  timeSyncPhysic += Time::DeltaTime();
  // tempVelocityAgent is the velocity last sent, not last frame's, so a slow drift adds up until
  // it counts as large. The timer runs on meanwhile, so a large change after a quiet spell goes
  // out at once.
  if (velocity == tempVelocityAgent) return;
  const bool stopped = velocity == glm::vec3(0.0f);
  const bool large = glm::distance(velocity, tempVelocityAgent) > kSyncPhysicChange;
  if (!stopped && !(large && timeSyncPhysic >= kSyncPhysicPeriod)) return;
  const NavMeshAgent* a = agent.Get();
  SyncPhysic_RPC(velocity.x, velocity.y, velocity.z, a ? a->angularSpeed : 0.0f);
  tempVelocityAgent = velocity;
  timeSyncPhysic = 0;
}

void AI::HoldWhileDead() {
  // The agent must be on before it can take a destination; its own position then replaces whatever
  // path it was following.
  FighterPlatform::SetAgentEnabled(GetNode(), true);
  FighterPlatform::SetVelocity(GetNode(), glm::vec3(0.0f));
  NavMeshAgent* a = agent.Get();
  if (!a || !a->Enabled()) return;
  a->SetVelocity(glm::vec3(0.0f));
  a->angularSpeed = 0;
  a->SetDestination(Position());
}

// J, the attack key, makes every bot that can swing swing at once, a moving one from where
// it stands.
void AI::HandleAttackKey() {
  if (!Input::GetKeyDown("j")) return;
  Player* self = player.Get();
  if (self->isCanAttack) self->isPressAttack = true;
  if (isMove) Walk(Position());
}

// A swing that ended without closing its volume (cut short by another state) would leave
// the bot off its agent for good: after a second in a free state it takes the agent back.
void AI::RecoverFromLostSwing() {
  Player* self = player.Get();
  // Only an unbroken stretch in a free state counts, so a long but normal swing is not cut short.
  if (!self->InFreeState()) {
    timeOffAgent = 0;
    return;
  }
  timeOffAgent += Time::DeltaTime();
  if (timeOffAgent > kLostSwingTime) {
    timeOffAgent = 0;
    self->SetBoxTriggerWeaponFalse();
  }
}

void AI::RunPhaseClock() {
  timeHandle3 += Time::DeltaTime();
  if (type == Type::Passive) {
    if (timeHandle3 >= PassiveLength()) {
      type = Type::Proactive;
      timeHandle3 = 0;
    }
    return;
  }
  if (timeHandle3 >= ProactiveLength()) {
    // The proactive phase ends wherever the chase led, and that spot is sent out as the new home
    // for the passive phase to keep to.
    SyncFirstPosition_RPC(Position());
    type = Type::Passive;
    timeHandle3 = 0;
  }
}

void AI::CollectFighters() {
  players.clear();
  inforPlayers.clear();
  const glm::vec3 here = Position();
  // The list holds this bot and the dead as well; Qualifies filters them out when a target is
  // picked.
  for (Player* p : FindAll<Player>()) {
    players.emplace_back(p);
    inforPlayers.push_back({glm::distance(here, p->GetNode()->Position()), p});
  }
}

// Comparing idPlayer also rules out another fighter that shares this bot's id.
bool AI::Qualifies(const Player* other) const {
  const Player* self = player.Get();
  return other && other != self && other->idPlayer != self->idPlayer && !other->isDeath;
}

void AI::ChooseTargetAndPath() {
  CollectFighters();
  const bool hadTarget = static_cast<bool>(target.Get());
  // With a target the list runs from the farthest to the nearest, and the last qualifying
  // fighter wins: the nearest. Without one it runs the other way, so the first pick is the
  // farthest and the next refresh moves to the nearest.
  std::stable_sort(inforPlayers.begin(), inforPlayers.end(), [hadTarget](const InforPlayer& a, const InforPlayer& b) {
    return hadTarget ? a.distance > b.distance : a.distance < b.distance;
  });
  listPlayerHandle.clear();
  for (const InforPlayer& info : inforPlayers) {
    listPlayerHandle.push_back(info.player);
    // Each hit overwrites the one before. With fighters at 3, 8 and 12 and no target, 12 is
    // picked; the next refresh runs 12, 8, 3 and ends on 3. If nobody qualifies the old target
    // stays, and FollowTarget drops it once dead.
    if (Qualifies(info.player.Get())) target = info.player->GetNode();
  }
  Node* t = target.Get();
  if (!t) {
    Walk(firstPosition);
    return;
  }
  if (!hadTarget) return;
  FollowTarget(t->GetComponent<Player>());
}

void AI::FollowTarget(Player* targetFighter) {
  if (!targetFighter || targetFighter->isDeath) {
    target = nullptr;
    return;
  }
  const Player* self = player.Get();
  // While a strike is pending or under way the path is left alone, since a new destination would
  // undo the stop.
  if (isMustStop || self->isAttacking) return;
  const glm::vec3 here = Position();
  const glm::vec3 there = targetFighter->GetNode()->Position();
  const float dTarget = glm::distance(here, there);
  if (type == Type::Proactive) {
    Walk(there);
    if (dTarget < kReach) StopInReach();
    return;
  }
  // Passive rules go by distance from home. At kLeash or beyond the bot heads back and ignores
  // even a target in reach. Past kOuterRing it heads back but still stops for one in reach. Nearer
  // home it chases a target closer than kChaseRadius.
  const float dHome = glm::distance(firstPosition, here);
  if (dHome >= kLeash) {
    Walk(firstPosition);
    return;
  }
  if (dHome > kOuterRing)
    Walk(firstPosition);
  else
    Walk(dTarget < kChaseRadius ? there : firstPosition);
  if (dTarget < kReach) StopInReach();
}

void AI::StopInReach() {
  // Starts the countdown in Strike. It is called after Walk, so the bot's own position replaces
  // the destination just set.
  isMustStop = true;
  SetAgentVelocity(glm::vec3(0.0f));
  Walk(Position());
}

void AI::HoldStill(const glm::vec3& facing) {
  // With position updates off, the agent can steer toward the target without carrying the body
  // along. Strike turns them on again when the delay ends.
  if (NavMeshAgent* a = agent.Get()) a->updatePosition = false;
  SetAgentVelocity(glm::vec3(0.0f));
  Walk(facing);
}

void AI::Strike() {
  if (!isMustStop) {
    // Resetting here gives each stop its own full countdown.
    timeHandle2 = 0;
    onceTime1 = true;
    return;
  }
  timeHandle2 += Time::DeltaTime();
  Node* t = target.Get();
  const float d = t ? glm::distance(Position(), t->Position()) : INFINITY;
  if (timeHandle2 > timeDelayAttack) {
    Player* self = player.Get();
    // Reach is checked again when the delay ends. A target that has left is not struck at, yet the
    // stop is still lifted and a new delay drawn, so the chase can resume at the next refresh.
    if (t && d < kReach) {
      if (self->isAttackWindReady && Chance(SkillChance(skill)))
        self->isPressAttack2 = true;
      else
        self->isPressAttack = true;
      Walk(t->Position());
      if (self->isDefense && Chance(ShieldChance(skill))) {
        self->ButtonDefense();
        self->isDefense = false;
      }
    }
    if (NavMeshAgent* a = agent.Get()) a->updatePosition = true;
    isMustStop = false;
    timeDelayAttack = DrawStrikeDelay();
    return;
  }
  // Waiting: hold still facing the target; one that backs off is still faced.
  if (!t) return;
  // onceTime1 stays true until the target has been in reach during this wait; only after that is
  // one that backs off still faced.
  if (d < kReach) {
    HoldStill(t->Position());
    onceTime1 = false;
  } else if (!onceTime1) {
    HoldStill(t->Position());
  }
}

// ---------------------------------------------------------------- messages

void AI::SyncPhysic_RPC(float velX, float velY, float velZ, float angularSpeed) {
  // Sent to Others, since the velocity was read from this client's own agent.
  Player* p = player.Get();
  if (p && p->networkView)
    p->networkView->Call("SyncPhysic", net::CallTarget::Others, {ViewId(), velX, velY, velZ, angularSpeed});
}

void AI::SyncFirstPosition_RPC(const glm::vec3& position) {
  Player* p = player.Get();
  if (p && p->networkView) {
    p->networkView->Call("SyncFirstPosition", net::CallTarget::All, {ViewId(), position.x, position.y, position.z});
    // A view that does not deliver calls to this brain (tests' recorders) still moves home.
    if (!networkView) SyncFirstPosition(position.x, position.y, position.z);
  } else {
    SyncFirstPosition(position.x, position.y, position.z);
  }
}

void AI::SyncAnimationFloat_RPC(const std::string& nameAnimation, float value) {
  Player* p = player.Get();
  if (p && p->networkView)
    p->networkView->Call("SyncAnimationFloat", net::CallTarget::All, {ViewId(), nameAnimation, value});
}

void AI::SyncAnimationBool_RPC(const std::string& nameAnimation, bool value) {
  Player* p = player.Get();
  if (p && p->networkView)
    p->networkView->Call("SyncAnimationBool", net::CallTarget::All, {ViewId(), nameAnimation, value});
}

void AI::SyncPhysic(float velX, float velY, float velZ, float angularSpeed) {
  NavMeshAgent* a = agent.Get();
  if (!a) return;
  a->SetVelocity({velX, velY, velZ});
  a->angularSpeed = angularSpeed;
}

void AI::SyncAnimationFloat(const std::string& nameAnimation, float value) {
  if (Animator* a = animator.Get()) a->SetFloat(nameAnimation, value);
}

void AI::SyncAnimationBool(const std::string& nameAnimation, bool value) {
  if (Animator* a = animator.Get()) a->SetBool(nameAnimation, value);
}

void AI::ReceiveCall(const std::string& method, const net::NetArgs& args) {
  int32_t viewId = 0;
  // The id must be this bot's own and not 0, which ViewId gives when there is no view to match.
  if (!Arg(args, 0, viewId) || viewId == 0 || viewId != ViewId()) return;
  std::string name;
  if (method == "SyncPhysic" || method == "SyncFirstPosition") {
    // SyncPhysic carries the id and four floats, five arguments in all; SyncFirstPosition carries
    // the id and three. A wrong count or a single NaN or infinite value drops the whole message
    // before anything is applied.
    const size_t count = method == "SyncPhysic" ? 4 : 3;
    float f[4] = {};
    if (args.size() != count + 1) return;
    for (size_t i = 0; i < count; ++i)
      if (!Arg(args, i + 1, f[i]) || !Finite(f[i])) return;
    // A negative turning speed is raised to 0 before it reaches the agent.
    if (count == 4)
      SyncPhysic(f[0], f[1], f[2], std::max(0.0f, f[3]));
    else
      SyncFirstPosition(f[0], f[1], f[2]);
  } else if (method == "SyncAnimationFloat") {
    // Here the count is not checked: arguments after the third are ignored, and a missing one
    // drops the message.
    float value = 0;
    if (Arg(args, 1, name) && Arg(args, 2, value) && Finite(value)) SyncAnimationFloat(name, value);
  } else if (method == "SyncAnimationBool") {
    bool value = false;
    if (Arg(args, 1, name) && Arg(args, 2, value)) SyncAnimationBool(name, value);
  }
}

}  // namespace arena
