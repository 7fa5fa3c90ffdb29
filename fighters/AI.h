#pragma once
// The bot brain: the second component of every bot fighter (a Player with isAI). It runs
// on the room's master client only; every other client shows the bot as the master moves
// it (the agent velocity of "SyncPhysic", the fighter's own messages, network smoothing).
//
// The brain walks the arena's navigation mesh with the bot's agent. It picks the nearest
// fighter of another side as its target and alternates two phases:
//   Passive    stays near its home point: walks home when 35 or more from it, chases only
//              a target nearer than 25; 2 s in the duel and team modes, 20 s in the others.
//   Proactive  chases its target wherever it goes; 6 s in the duel and team modes, 8 s in
//              the others, after which the place it reached becomes its new home.
// In reach (nearer than 15) it stops, waits a short random delay, then presses the same
// requests a player presses: the skill when charged, else the normal attack, and raises
// its shield when charged. The fighter disables the agent while a swing runs.
//
// Skill follows the rating of the master client's player ("Elo"): skill = (Elo - 1000) /
// 600 clamped to 0..1, so a new player (1000) meets the gentlest bots and 1600 or more the
// sharpest; at 1300 (skill 0.5) the bot plays exactly the rules above. Below 0.5 a bot
// waits longer in reach, runs a little slower and sometimes leaves its skill and shield
// unused; above 0.5 it strikes sooner. See StrikeDelayScale, RunSpeedScale, SkillChance,
// ShieldChance.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetValue.h"

namespace arena {

class Player;
class NavMeshAgent;
class Animator;
class NetworkView;

class AI : public Component {
 public:
  enum class Type { Passive = 0, Proactive = 1 };

  // Distances and times of the brain.
  static constexpr float kUpdatePeriod = 0.5f;      // target and path refresh, exceeded
  static constexpr float kReach = 15.0f;            // strikes when the target is nearer
  static constexpr float kLeash = 50.0f;            // at or beyond: walks home
  static constexpr float kOuterRing = 35.0f;        // beyond: walks home (Passive)
  static constexpr float kChaseRadius = 25.0f;      // chases a nearer target (Passive)
  static constexpr float kMovingSpeed = 5.0f;       // the agent moves faster than this
  static constexpr float kLostSwingTime = 1.0f;     // off the agent in a free state this long
  static constexpr float kSyncPhysicPeriod = 0.1f;  // velocity broadcasts at most this often
  static constexpr float kSyncPhysicChange = 0.5f;  // and only for a change this large (m/s)
  static constexpr float kShortPassive = 2.0f, kLongPassive = 20.0f;
  static constexpr float kShortProactive = 6.0f, kLongProactive = 8.0f;
  static constexpr float kShortDelayMax = 0.3f, kLongDelayMax = 3.0f;
  // Ratings mapped to skill 0 and 1.
  static constexpr int kGentleRating = 1000, kSharpRating = 1600;

  struct InforPlayer {
    float distance = 0;
    Ref<Player> player;
  };

  Ref<Player> player;
  Ref<NavMeshAgent> agent;
  Ref<Animator> animator;
  Ref<Node> myTransform;
  Ref<NetworkView> networkView;
  glm::vec3 firstPosition{0.0f};
  Type type = Type::Passive;
  float timeDelayAttack = 0;
  bool isMove = false;
  bool isMustStop = false;
  float tempSpeed = 0;
  glm::vec3 tempVelocityAgent{0.0f};
  float timeHandle1 = 0, timeHandle2 = 0, timeHandle3 = 0;
  Ref<Node> target;
  std::vector<Ref<Player>> players;
  std::vector<InforPlayer> inforPlayers;
  std::vector<Ref<Player>> listPlayerHandle;
  bool onceTime1 = false;
  // 0 (gentlest) .. 1 (sharpest); 0.5 plays the plain rules. Set from the rating at start.
  float skill = 0.5f;
  float timeOffAgent = 0;    // off the agent while standing in a free state
  float timeSyncPhysic = 0;  // since the last velocity broadcast

  static float SkillForRating(int elo);
  // Multiplies the drawn strike delay: 2 at skill 0, 1 at 0.5, 0.5 at 1.
  static float StrikeDelayScale(float skill);
  // Multiplies the fighter's run speed for the agent: 0.8 at skill 0, 1 from 0.5 up.
  static float RunSpeedScale(float skill);
  // Chance to use a charged skill / a charged shield when striking: 1 from 0.5 up.
  static float SkillChance(float skill);
  static float ShieldChance(float skill);

  // A fresh strike delay for the current mode and skill.
  float DrawStrikeDelay() const;
  float PassiveLength() const;
  float ProactiveLength() const;

  // --- senders (through the bot's own view) ---
  void SyncPhysic_RPC(float velX, float velY, float velZ, float angularSpeed);
  void SyncFirstPosition_RPC(const glm::vec3& position);
  void SyncAnimationFloat_RPC(const std::string& nameAnimation, float value);
  void SyncAnimationBool_RPC(const std::string& nameAnimation, bool value);
  // --- receivers ---
  void SyncPhysic(float velX, float velY, float velZ, float angularSpeed);
  void SyncFirstPosition(float x, float y, float z) { firstPosition = {x, y, z}; }
  void SyncAnimationFloat(const std::string& nameAnimation, float value);
  void SyncAnimationBool(const std::string& nameAnimation, bool value);
  // A brain message arrived. The first argument is the sender's view id; a message for
  // another view, or with arguments of the wrong shape, is ignored.
  void ReceiveCall(const std::string& method, const net::NetArgs& args);
  // The messages the brain receives.
  static const char* const kMessages[];
  static const int kMessageCount;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool IsOnline() const;
  bool IsMasterClient() const;
  bool ShortMode() const;
  int ViewId() const;
  glm::vec3 Position() const;
  void MatchRunSpeed();
  void BroadcastVelocity();
  void HoldWhileDead();
  void HandleAttackKey();
  void RecoverFromLostSwing();
  void RunPhaseClock();
  void ChooseTargetAndPath();
  void CollectFighters();
  bool Qualifies(const Player* other) const;
  void FollowTarget(Player* targetFighter);
  void StopInReach();
  void Strike();
  void HoldStill(const glm::vec3& facing);
  void Walk(const glm::vec3& destination);
  void SetAgentVelocity(const glm::vec3& velocity);
  glm::vec3 AgentVelocity() const;
  bool AgentEnabled() const;
};

}  // namespace arena
