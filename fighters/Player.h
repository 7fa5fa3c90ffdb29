#pragma once
// A fighter standing in an arena. One component serves three roles:
//   main fighter  the local player's own fighter (offline always; online the copy whose
//                 network view this client owns), driven by local input;
//   remote copy   online, a fighter owned by another client, driven by its owner's messages;
//   bot           isAI, online only, owned by the master client and driven by the bot brain.
//
// Attacks are animation-driven: the per-frame step only raises the animation parameters
// "Attack" (normal attack) and "Attack2" (the skill, called the wind attack in field names);
// the clips then call the action handlers below at authored moments. The states "Idle" and
// "Move" of layer 0 are the free states in which a new attack may start.
//
// Online, fighters decide nothing by health: one hit from another side kills. Offline there
// is one fighter, and zombies and bosses wear its armor and health down.
//
// Who decides a hit: the victim's authority (the main fighter on its own client, a bot on the
// master client). Every other client ignores the contact and learns the outcome from messages.
//
// Template layout the logic relies on (child indices of the fighter node):
//   1 body (its renderer decides whether the overhead interface shows), 6 shield effect,
//   7 / 8 team markers of side 0 / 1, "Canvas" (0 ally group whose child 1 hides on allies,
//   1 opponent marker, 2 name label, "AllBar": 0 health bar [0 fill, 1 text], 1 armor bar
//   [0 fill]), "Camera" (mini-map), "ListTornadoEffect" (pool), "PositionHit",
//   "PositionCamera", and the weapon object carrying Weapon and a box trigger volume.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "fighters/FighterLayout.h"
#include "fighters/MoveInput.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetCallTable.h"
#include "platform/net/NetValue.h"
#include "save/GameMode.h"

namespace arena {

class Animator;
struct AnimationEvent;
class Collider;
class Weapon;
class FighterNetwork;

class Player : public Component {
 public:
  static constexpr float kSkillCooldown = 12.0f;
  static constexpr float kDefenseCooldown = 18.0f;
  static constexpr float kSpawnProtection = 6.0f;
  static constexpr float kShieldDuration = 3.0f;
  static constexpr float kDisplayRefresh = 0.5f;
  static constexpr float kRespawnDelay = 2.0f;
  static constexpr float kRemovalDelay = 3.0f;
  static constexpr float kBarWidth = 731.4f;
  static constexpr float kBarHeight = 45.0f;
  static constexpr int kMiniMapSize = -35;  // negative by design: the mini-map's own scale
  static constexpr int kKillPips = 5;

  // --- identity and role ---
  int idCharacter = 0;  // 0-11: picks the preference keys and the avatar picture
  int idPlayer = 0;     // side (Solo, Deathmatch) or participant id; equal ids never hurt each other
  std::string namePlayer;
  bool isMainPlayer = false;
  bool isAI = false;  // true on bot templates
  // The fighter's handle in the networking service; none offline (removed at creation).
  FighterNetwork* networkView = nullptr;

  // --- scene references (found at creation or set on the template) ---
  Ref<Node> myTransform;
  Ref<Animator> animator;
  // The template's parts (FighterLayout), resolved when the copy was built; empty for a
  // fighter made without the template.
  FighterParts parts;
  Ref<Node> renderer;  // the body
  Ref<Weapon> weapon;
  Ref<Node> shoudlerLeft;           // the anchor the follow camera trails
  Ref<Node> hitEffect, waveEffect;  // particle effects (nodes carrying a particle system)
  std::vector<Ref<Node>> listTornadoEffectGO;
  Ref<Node> backgroundFillButtonAttack, backgroundFillButtonDefense;  // main fighter only

  // --- movement ---
  float v = 0, h = 0;   // run input 0/1, turn input -1/0/+1
  MoveInput moveInput;  // keys, sticks and the RUN lock of the main fighter
  bool isMove = false, isRotate = false;
  float speedRun = 0;       // from the speed level, first frame on
  float speedRotate = 180;  // degrees per second, set on the template
  float speedRunHandle = 0, speedRotateHandle = 0;
  float timeMove1 = 0, timeMove2 = 0, maxTimeMove1 = 1, maxTimeMove2 = 1;
  float timeRotate1 = 0, timeRotate2 = 0, maxTimeRotate1 = 1, maxTimeRotate2 = 1;
  int tempCurLevelSpeed = 0;

  // --- combat state ---
  bool isPressAttack = false, isPressAttack2 = false;
  bool isCanAttack = false, isCanAttack2 = false;
  bool isAttacking = false;
  bool tempAttack = false, tempAttack2 = false, tempIsMove = false;
  float timeRegenAttackWind = kSkillCooldown, maxTimeRegenAttackWind = kSkillCooldown;
  bool isAttackWindReady = false;
  bool onceTimeAttackWindReady = false;
  bool isDefense = false;
  float timeRegenDefense = 0, maxTimeRegenDefense = kDefenseCooldown;
  bool onceTimeDefenseReady = false;
  bool isDefenseEffect = false;
  float timeDefenseEffect = 0;
  bool isImmortal = true;
  float timeImmortal = 0;
  bool isDeath = false;
  bool onceTimeDeath = true;
  float timeDeath = 0;
  bool onceTimeHandleDeath = false;  // killable; set by every frame outside "Death"
  Ref<Player> playerKillMe;
  int countKilled = 0;
  int tempCountKilled = 0;
  int countHit = 0;

  // --- statistics and levels ---
  int curLevelWeapon = 0, curLevelJump = 0, curLevelSpeed = 0;
  float damageAttack = 0, damageSkill = 0;
  float hp = 0, maxHP = 0, armor = 0, maxArmor = 0;
  float tempHP = -1, tempArmor = -1;

  // --- spawn and display ---
  glm::vec3 positionSpawn{0.0f};
  glm::quat rotationSpawn{1, 0, 0, 0};
  std::optional<std::string> tempName;
  std::optional<std::string> tempBoardName;  // the name last written under the duel board's picture
  float boardNameSize = 0;                   // that label's own size, before a long name is set smaller
  bool onceTimeRenderer1 = true, onceTimeRenderer2 = true;
  bool isUpdateOnceTime = true;
  float timeHandle = 0;
  int orthographicSizeMiniMap = 0;

  // --- on-screen controls of the main fighter ---
  void OnPointerDownRun();
  void OnPointerUpRun();
  void OnPointerDownRotateLeft() { h = -1; }
  void OnPointerUpRotateLeft() { h = 0; }
  void OnPointerDownRotateRight() { h = 1; }
  void OnPointerUpRotateRight() { h = 0; }
  // The crossing is deliberate: button 1 carries the skill fill and asks for the skill.
  void ButtonAttack1() { isPressAttack2 = true; }
  void ButtonAttack2() { isPressAttack = true; }
  // Raises the shield if the defense is charged and the fighter is alive.
  void ButtonDefense();
  void DefenseOffline();

  // --- action handlers, called by the fighter's animation clips ---
  void SetIsAttackingTrue() { isAttacking = true; }
  void SetBoxTriggerWeaponTrue();
  void SetBoxTriggerWeaponFalse();
  void SetBoolAnimatorAttackFalse();
  void SetBoolAnimatorAttackFalse2();
  void AddForceForward(float value);
  void AddForceY(float value);
  void AddForceJumpUp();
  void AddForceJumpForward();
  void StopVelocity();
  void ZoomOut();
  void ZoomIn();
  void PlayHitEffect();
  void PlayTornadoEffect();
  void PlayWaveEffect();
  void StopWaveEffect();

  // --- hit resolution ---
  // Something entered the fighter's trigger volume: its object and, if known, the volume.
  void ResolveHit(Node& entering, Collider* volume);

  // --- senders of the fighter's network messages (sent through networkView) ---
  void SetBoolAnimator_RPC(const std::string& name, bool value);
  void PlayAnimation_RPC(const std::string& name);
  void ResetInformation_RPC();
  void SyncInformationPlayer_RPC(int id, const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                 int levelWeapon, int levelJump, int levelSpeed);
  void CallOwnerSyncInformationPlayer_RPC();
  void SetCountKilled_RPC();
  void SyncCountKilled_RPC(int value);
  void SyncDeath_RPC(bool value);
  void Defense_RPC();
  // A message arrived through this fighter's view (sender: the server-stamped actor). The
  // first argument is the sender's view id; a message for another view, with arguments of
  // the wrong shape or out of range, is dropped and counted (net::CallCounters).
  void ReceiveCall(const std::string& method, const net::NetArgs& args, net::ActorNr sender = 0);
  // The fighter's messages: name, receiver and argument ranges (PlayerMessages.cpp).
  static const net::CallTable<Player>& Messages();

  // --- receivers ---
  void SetBoolAnimator(const std::string& name, bool value);
  void PlayAnimation(const std::string& name);
  void ResetInformation();
  void SyncInformationPlayer(int id, const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                             int levelWeapon, int levelJump, int levelSpeed);
  void CallOwnerSyncInformationPlayer();
  void SetCountKilled();
  void SyncCountKilled(int value) { countKilled = value; }
  void SyncDeath(bool value) { isDeath = value; }
  void Defense();

  // The set-parameter rule: online a "SetBoolAnimator" message to all, offline a direct write.
  void SetParameter(const std::string& name, bool value);
  // The play rule: online a "PlayAnimation" message, offline a direct Play on layer 0.
  void PlayState(const std::string& name);

  // The tree dump shows who the fighter is: id=1 name="Bob" main|remote|bot [dead] kills=0.
  std::string DumpState() const override;

  bool IsOnline() const;
  // This client decides this fighter's hits (owns it; for a bot: is the master client).
  bool IsAuthority() const;
  int ViewId() const;
  // The state of animation layer 0 is "Idle" or "Move".
  bool InFreeState() const;
  bool WeaponVolumeEnabled() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDestroy() override;

 private:
  struct StartedAttacks {
    bool attack = false;
    bool skill = false;
  };
  StartedAttacks StartPressedAttacks();
  // Sends the message of `handler` to every copy of this fighter (PlayerMessages.cpp).
  template <class... P, class... A>
  void Send(void (Player::*handler)(P...), A&&... args);

  // creation
  void FindParts();
  void ComputeOfflineStatistics();
  void ReadLevels(bool withUpgrades);
  void DecideRole();
  void SetUpOverheadInterface();
  void SetUpShieldAndMarkers();
  void BindControls();
  void RegisterAnimationHandlers();
  // per-frame
  void UpdateOverheadInterface();
  void UpdateRunSpeed();
  void UpdateNameLabel();
  void HandleDisplayRefresh();
  void HandleFirstFrame();
  Node* DuelBoardSlot() const;
  void UpdateBoardName();
  void HandleKillDisplay();
  void HandleBotOnMaster();
  void HandleMainPlayer();
  void HandleMainPlayerBars();
  void HandleMainPlayerDeath();
  void HandleMainPlayerInput();
  void HandleMainPlayerAttacks();
  void ShowTeamMarkers();
  void BroadcastChangedParameters(bool withAttack2);
  void DestroyWithChildren();
  // physics step
  void ChargeSkill();
  void ChargeDefense();
  void RefreshReadyButtons();
  void RunProtectionClocks();
  void RunAndTurn();
  // hits
  bool TryKillBy(Player* killer);
  void TakeEnemyStrike(Node& entering, Collider* volume);

  Node* FindPart(const std::string& name) const;
  OnlineMode Mode() const;
  const OnlineModeRules& Rules() const;
  bool IsTeamMode() const;
  bool IsMasterClient() const;
};

}  // namespace arena
