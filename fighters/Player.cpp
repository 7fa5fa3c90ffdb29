/*
 * Drives one fighter as the local main player, a bot or a remote copy. Start-up finds its parts
 * and settles that role; the frame step then turns presses into animator parameters and handles
 * death and displays, while the physics step charges cooldowns, ends protections and moves the
 * body. Animation events call back into the action handlers, which open the weapon volume, push
 * the body and release effects. Trigger contacts end in a kill or, offline, in lost armor and
 * health. Online, shared changes go out through the _RPC methods, and temp copies and onceTime
 * flags limit work to changes.
 */
#include "fighters/Player.h"

#include <algorithm>
#include <cmath>

#include "fighters/CameraFollow.h"
#include "fighters/EnemyStrikeSource.h"
#include "fighters/ExplosionEffect.h"
#include "fighters/FighterMatch.h"
#include "fighters/FighterNetwork.h"
#include "fighters/FighterPlatform.h"
#include "fighters/FighterRules.h"
#include "fighters/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"

namespace arena {
namespace {

// Accepts null so that an authored fighter or board may leave the part out.
void SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// Null passes straight through, so nested lookups need no check between their steps.
Node* ChildOf(Node* node, int index) { return node ? node->GetChild(index) : nullptr; }
constexpr float kBoardNameMargin = 12.0f;  // kept clear on each side of the name's plate

// False without a match controller, so a fighter outside a match takes no input and its physics
// step does nothing.
bool Playing() {
  return FighterMatch::Instance && FighterMatch::Instance->statusGame == FighterMatch::StatusGame::Playing;
}

// The effect must not be null, as its children are read directly. Only the first level of children
// is reached.
void PlayWithChildren(Node* effect) {
  FighterPlatform::PlayParticles(effect);
  for (Node* child : effect->Children()) FighterPlatform::PlayParticles(child);
}

void StopWithChildren(Node* effect) {
  FighterPlatform::StopParticles(effect);
  for (Node* child : effect->Children()) FighterPlatform::StopParticles(child);
}
}  // namespace

// ---------------------------------------------------------------- helpers

Node* Player::FindPart(const std::string& name) const { return GetNode()->FindChild(name); }

// The mode the match controller parsed; a fighter outside a match reads the stored choice.
OnlineMode Player::Mode() const {
  if (FighterMatch* gm = FighterMatch::Instance) return gm->onlineMode;
  return ParseOnlineMode(Prefs::GetString(PrefsKeys::TypeGame));
}
const OnlineModeRules& Player::Rules() const { return RulesOf(Mode()); }
bool Player::IsTeamMode() const { return Rules().sides; }

// A fighter without a match controller counts as offline.
bool Player::IsOnline() const {
  return FighterMatch::Instance && FighterMatch::Instance->statusNetwork == FighterMatch::StatusNetwork::Online;
}

// Offline this client is alone, and so it is the master of everything it runs.
bool Player::IsMasterClient() const {
  if (!IsOnline()) return true;
  return networkView && networkView->IsMasterClient();
}

// Tells whether this client speaks for the fighter: the master client for a bot, the view's owner
// for anyone else, and offline always this client. HandleFirstFrame uses it to choose between
// announcing the fighter and asking about it.
bool Player::IsAuthority() const {
  if (isAI) return IsMasterClient();
  if (!IsOnline()) return true;
  return networkView && networkView->IsMine();
}

// Zero stands for no view; the death notices below use the same value for an unknown killer.
int Player::ViewId() const { return networkView ? networkView->ViewId() : 0; }

// Gives one line such as: id=1 name="Bot" bot dead kills=3. The bot label takes precedence over
// main and remote.
std::string Player::DumpState() const {
  std::string out = "id=" + std::to_string(idPlayer) + " name=\"" + namePlayer + "\"";
  out += isAI ? " bot" : (isMainPlayer ? " main" : " remote");
  if (isDeath) out += " dead";
  out += " kills=" + std::to_string(countKilled);
  return out;
}

// Free means standing or running, judged by the state name on layer 0. Hit reactions play on layer
// 1 and so do not end it. The names are compared as text: renaming either state in the animator
// would stop attacks and running from becoming available.
bool Player::InFreeState() const {
  if (!animator) return true;
  const std::string& state = animator->CurrentStateName(0);
  return state == "Idle" || state == "Move";
}

bool Player::WeaponVolumeEnabled() const { return weapon && FighterPlatform::VolumeEnabled(weapon->GetNode()); }

// ---------------------------------------------------------------- creation

void Player::OnCreate() {
  // Scene parts are looked up at start, once the spawner has set the identity fields.
  myTransform = GetNode();
}

// The order matters. FindParts supplies the link that the role depends on, the role decides which
// overhead parts are shown, and controls are bound only once it is known that this is the main
// player.
void Player::OnStart() {
  FindParts();
  orthographicSizeMiniMap = kMiniMapSize;
  FighterPlatform::SetOrthographicSize(parts.miniMapCamera.Get(), static_cast<float>(orthographicSizeMiniMap));
  if (!IsOnline()) {
    ComputeOfflineStatistics();
    // FighterNetwork is not itself a Component, so the cast is needed to reach the object that
    // Destroy takes.
    if (auto* view = dynamic_cast<Component*>(networkView)) Destroy(view);
    networkView = nullptr;
    // Provisional: DecideRole takes it back for a bot and leaves it standing for any other offline
    // fighter.
    isMainPlayer = true;
  } else if (Node* canvas = FindPart("Canvas")) {
    // Hidden at once: a destroyed node is still drawn in the frame it is destroyed in.
    if (Node* bars = canvas->FindChild("AllBar")) {
      bars->SetActive(false);
      Destroy(bars);
    }
  }
  DecideRole();
  SetUpOverheadInterface();
  // The match keeps the bot's kills beyond the life of one bot object: HandleKillDisplay stores
  // them there, and a new bot carries on from that number.
  if (Mode() == OnlineMode::Solo && isAI && FighterMatch::Instance) countKilled = FighterMatch::Instance->countKilledAI;
  SetUpShieldAndMarkers();
  if (isMainPlayer) {
    ReadLevels(true);
    BindControls();
  }
  // Bots go by the stored base ratings without the player's upgrades, so this has to come after
  // any earlier reading of the levels.
  if (isAI) ReadLevels(false);
  RegisterAnimationHandlers();
}

void Player::FindParts() {
  myTransform = GetNode();
  animator = GetNode()->GetComponent<Animator>();
  // The first enabled link (a disabled one stands for none).
  networkView = nullptr;
  for (FighterNetwork* link : GetNode()->GetComponents<FighterNetwork>()) {
    auto* component = dynamic_cast<Component*>(link);
    // A link that is not a Component has no enabled switch and is accepted as it is.
    if (!component || component->Enabled()) {
      networkView = link;
      break;
    }
  }
  renderer = parts.body;
  isDefense = false;
  // The clock starts at its limit, so the skill needs no wait: the first ChargeSkill step already
  // finds it charged.
  timeRegenAttackWind = kSkillCooldown;
  maxTimeRegenAttackWind = kSkillCooldown;
  maxTimeRegenDefense = kDefenseCooldown;
  // The pool's effects are remembered here because a launched one leaves the fighter's tree, and a
  // later search under the pool would miss it.
  listTornadoEffectGO.clear();
  if (Node* pool = parts.tornadoPool.Get())
    for (Node* effect : pool->Children()) listTornadoEffectGO.emplace_back(effect);
  if (!weapon) weapon = GetNode()->GetComponentInChildren<Weapon>(true);
}

// With upgrades, a stored rating of 7 and an upgrade level of 2 give level 2 + 7 - 4 = 5; without
// them the rating 7 is itself the level.
void Player::ReadLevels(bool withUpgrades) {
  const int id = idCharacter;
  const int w = Prefs::GetInt(PrefsKeys::CharacterWeapon(id));
  const int j = Prefs::GetInt(PrefsKeys::CharacterJump(id));
  const int s = Prefs::GetInt(PrefsKeys::CharacterSpeed(id));
  if (!withUpgrades) {
    curLevelWeapon = w;
    curLevelJump = j;
    curLevelSpeed = s;
    return;
  }
  curLevelWeapon = FighterRules::EffectiveLevel(Prefs::GetInt(PrefsKeys::CharacterLevelWeapon(id)), w);
  curLevelJump = FighterRules::EffectiveLevel(Prefs::GetInt(PrefsKeys::CharacterLevelJump(id)), j);
  curLevelSpeed = FighterRules::EffectiveLevel(Prefs::GetInt(PrefsKeys::CharacterLevelSpeed(id)), s);
}

// For levels weapon 5, jump 6 and speed 7 this gives attack damage 135, skill damage 150, and 10 *
// 18 = 180 for both health and armor, which start full.
void Player::ComputeOfflineStatistics() {
  ReadLevels(true);
  damageAttack = FighterRules::DamageAttack(curLevelWeapon);
  damageSkill = FighterRules::DamageSkill(curLevelJump);
  hp = maxHP = armor = maxArmor = FighterRules::Vitality(curLevelWeapon, curLevelJump, curLevelSpeed);
}

// Only the main player goes on to register with the camera and the match. A bot returns before
// ownership is asked, since its view may well belong to this client.
void Player::DecideRole() {
  FighterMatch* gm = FighterMatch::Instance;
  if (isAI) {
    isMainPlayer = false;
    return;
  }
  if (IsOnline()) isMainPlayer = networkView && networkView->IsMine();
  if (!isMainPlayer) return;
  if (CameraFollow::Instance) CameraFollow::Instance->SetPlayerForCamera(this);
  // Other fighters compare themselves with this entry to choose between ally and opponent marks.
  if (gm) gm->mainPlayer = this;
}

void Player::SetUpOverheadInterface() {
  if (isMainPlayer) {
    SetShown(parts.miniMapCamera.Get(), true);
    SetShown(parts.allyGroup.Get(), true);
    SetShown(parts.opponentMark.Get(), false);
    SetShown(parts.name.Get(), false);
    return;
  }
  SetShown(parts.miniMapCamera.Get(), false);
  SetShown(parts.allyGroup.Get(), false);
  SetShown(parts.opponentMark.Get(), false);
  Player* main = FighterMatch::Instance ? FighterMatch::Instance->mainPlayer.Get() : nullptr;
  // The main player may not have registered yet. Everything stays hidden until
  // HandleDisplayRefresh finds one and sets the marks.
  if (!main) return;
  // idPlayer works as a side: fighters that share it are allies, and ResolveHit lets them pass
  // through each other's strikes.
  const bool ally = main->idPlayer == idPlayer;
  SetShown(parts.allyGroup.Get(), ally);
  SetShown(parts.opponentMark.Get(), !ally);
  if (ally) SetShown(parts.allyHidden.Get(), false);
}

// Grants the protection of a fresh spawn. RunProtectionClocks ends it, and only counts while the
// match is playing.
void Player::SetUpShieldAndMarkers() {
  isImmortal = true;
  SetShown(parts.shield.Get(), true);
  ShowTeamMarkers();
}

void Player::ShowTeamMarkers() {
  // Both go off first, so a fighter whose idPlayer arrives or changes later does not keep the
  // wrong marker.
  SetShown(parts.teamMarker0.Get(), false);
  SetShown(parts.teamMarker1.Get(), false);
  if (!IsTeamMode()) return;
  if (idPlayer == 0) SetShown(parts.teamMarker0.Get(), true);
  if (idPlayer == 1) SetShown(parts.teamMarker1.Get(), true);
}

void Player::BindControls() {
  FighterMatch* gm = FighterMatch::Instance;
  if (!gm) return;
  // The buttons belong to the match and can outlive this fighter. The listeners therefore hold a
  // Ref and look it up on each press; a plain pointer would dangle once the fighter is destroyed.
  Ref<Player> self(this);
  // Turns a member function into a listener that does nothing when the fighter is gone.
  auto call = [self](void (Player::*method)()) {
    return [self, method] {
      if (Player* p = self.Get()) (p->*method)();
    };
  };
  FighterPlatform::OnPressRelease(gm->rotateLeftButton, call(&Player::OnPointerDownRotateLeft),
                                  call(&Player::OnPointerUpRotateLeft));
  FighterPlatform::OnPressRelease(gm->rotateRightButton, call(&Player::OnPointerDownRotateRight),
                                  call(&Player::OnPointerUpRotateRight));
  FighterPlatform::OnPressRelease(gm->runButton, call(&Player::OnPointerDownRun), call(&Player::OnPointerUpRun));
  FighterPlatform::OnClick(FighterPlatform::ButtonNode(gm->attackButton1), call(&Player::ButtonAttack1));
  FighterPlatform::OnClick(FighterPlatform::ButtonNode(gm->attackButton2), call(&Player::ButtonAttack2));
  FighterPlatform::OnClick(FighterPlatform::ButtonNode(gm->defenseButton), call(&Player::ButtonDefense));
  // These are the cooldown fills. Child 0 of each is the ready mark, lit by RefreshReadyButtons
  // and put out when the ability is used.
  backgroundFillButtonAttack = ChildOf(FighterPlatform::ButtonNode(gm->attackButton1), 1);
  backgroundFillButtonDefense = ChildOf(FighterPlatform::ButtonNode(gm->defenseButton), 1);
}

void Player::RegisterAnimationHandlers() {
  Animator* a = animator.Get();
  if (!a) return;
  // Clearing first keeps a second registration from running each handler twice per event.
  a->UnregisterHandlers(this);
  auto plain = [&](const char* name, void (Player::*method)()) {
    a->RegisterHandler(name, this, std::function<void()>([this, method] { (this->*method)(); }));
  };
  // The strings have to match the event names authored in the animation clips; an event under
  // another name does not reach these methods.
  plain("SetIsAttackingTrue", &Player::SetIsAttackingTrue);
  plain("SetBoxTriggerWeaponTrue", &Player::SetBoxTriggerWeaponTrue);
  plain("SetBoxTriggerWeaponFalse", &Player::SetBoxTriggerWeaponFalse);
  plain("SetBoolAnimatorAttackFalse", &Player::SetBoolAnimatorAttackFalse);
  plain("SetBoolAnimatorAttackFalse2", &Player::SetBoolAnimatorAttackFalse2);
  plain("AddForceJumpUp", &Player::AddForceJumpUp);
  plain("AddForceJumpForward", &Player::AddForceJumpForward);
  plain("StopVelocity", &Player::StopVelocity);
  plain("ZoomOut", &Player::ZoomOut);
  plain("ZoomIn", &Player::ZoomIn);
  plain("PlayHitEffect", &Player::PlayHitEffect);
  plain("PlayTornadoEffect", &Player::PlayTornadoEffect);
  plain("PlayWaveEffect", &Player::PlayWaveEffect);
  plain("StopWaveEffect", &Player::StopWaveEffect);
  // These two take their strength from the event, so each clip can push by its own amount.
  a->RegisterHandler("AddForceForward", this,
                     Animator::Handler([this](const AnimationEvent& e) { AddForceForward(e.floatParameter); }));
  a->RegisterHandler("AddForceY", this,
                     Animator::Handler([this](const AnimationEvent& e) { AddForceY(e.floatParameter); }));
}

void Player::OnDestroy() {
  FighterMatch* gm = FighterMatch::Instance;
  // Clears the entry only while it still names this fighter; a successor may already have
  // registered.
  if (gm && gm->mainPlayer.Get() == this) gm->mainPlayer = nullptr;
}

// ---------------------------------------------------------------- per-frame step

void Player::OnUpdate() {
  UpdateOverheadInterface();
  // Re-arms the guard in TryKillBy. Waiting until the animator has left Death keeps one death from
  // being counted again while its clip is still showing.
  if (animator && animator->CurrentStateName(0) != "Death") onceTimeHandleDeath = true;
  // Drops presses and lowers attack parameters left over from before the death, so that they
  // cannot start a swing after a respawn.
  if (isDeath && isMainPlayer) {
    isPressAttack = isPressAttack2 = false;
    if (animator && animator->GetBool("Attack2")) SetParameter("Attack2", false);
    if (animator && animator->GetBool("Attack")) SetParameter("Attack", false);
  }
  UpdateRunSpeed();
  UpdateNameLabel();
  HandleDisplayRefresh();
  HandleFirstFrame();
  UpdateBoardName();
  HandleKillDisplay();
  // A swing cut short may never reach the event that closes its volume. Once the fighter is idle
  // or moving again, an open volume is such a leftover and would strike whatever touches it.
  if (InFreeState() && WeaponVolumeEnabled()) SetBoxTriggerWeaponFalse();
  // Only the master decides for a bot; were each client to do so, its attacks and death would be
  // sent several times over.
  if (isAI && IsMasterClient()) HandleBotOnMaster();
  if (isMainPlayer) HandleMainPlayer();
}

// The canvas is switched only on the edges of the body's visibility.
void Player::UpdateOverheadInterface() {
  Node* canvas = FindPart("Canvas");
  if (FighterPlatform::VisibleToAnyCamera(renderer)) {
    // Each branch arms the other's flag, so the canvas is switched once when the body comes into
    // view and once when it leaves.
    onceTimeRenderer2 = true;
    if (onceTimeRenderer1) {
      SetShown(canvas, true);
      onceTimeRenderer1 = false;
    }
  } else {
    onceTimeRenderer1 = true;
    if (onceTimeRenderer2) {
      SetShown(canvas, false);
      onceTimeRenderer2 = false;
    }
  }
}

// Compares levels instead of computing once, because a remote fighter's levels arrive after its
// start through SyncInformationPlayer.
void Player::UpdateRunSpeed() {
  if (tempCurLevelSpeed == curLevelSpeed) return;
  speedRun = FighterRules::RunSpeed(curLevelSpeed);
  tempCurLevelSpeed = curLevelSpeed;
}

void Player::UpdateNameLabel() {
  // tempName is unset until the first write, so even an empty name is written to the label once.
  if (tempName && *tempName == namePlayer) return;
  FighterPlatform::SetText(parts.name.Get(), namePlayer);
  tempName = namePlayer;
}

// Repeats the role-dependent display at intervals, since the main player and the idPlayer values
// can appear or change after a fighter has started.
void Player::HandleDisplayRefresh() {
  timeHandle += Time::DeltaTime();
  if (timeHandle < kDisplayRefresh) return;
  Player* main = FighterMatch::Instance ? FighterMatch::Instance->mainPlayer.Get() : nullptr;
  if (main == this && isMainPlayer) {
    SetShown(parts.miniMapCamera.Get(), true);
    SetShown(parts.allyGroup.Get(), true);
    SetShown(parts.opponentMark.Get(), false);
  }
  if (!isMainPlayer && main) {
    SetShown(parts.miniMapCamera.Get(), false);
    const bool ally = idPlayer == main->idPlayer;
    SetShown(parts.allyGroup.Get(), ally);
    SetShown(parts.opponentMark.Get(), !ally);
    if (ally) SetShown(parts.allyHidden.Get(), false);
  }
  ShowTeamMarkers();
  timeHandle = 0;
}

void Player::HandleFirstFrame() {
  if (!isUpdateOnceTime) return;
  if (IsOnline()) {
    // The authority announces the fighter's identity. A copy created later has missed that
    // announcement, so it asks, and the owner answers in CallOwnerSyncInformationPlayer.
    if (IsAuthority())
      SyncInformationPlayer_RPC(idPlayer, namePlayer, positionSpawn, rotationSpawn, curLevelWeapon, curLevelJump,
                                curLevelSpeed);
    else
      CallOwnerSyncInformationPlayer_RPC();
  }
  FighterMatch* gm = FighterMatch::Instance;
  // A slot is returned only when a match exists, so gm needs no check inside.
  if (Node* slot = DuelBoardSlot()) {
    // An idCharacter outside the list gives picture 0, for which SetImage keeps the authored
    // texture.
    const int picture = idCharacter >= 0 && idCharacter < static_cast<int>(gm->listAvatarTexture.size())
                            ? gm->listAvatarTexture[static_cast<size_t>(idCharacter)]
                            : 0;
    FighterPlatform::SetImage(slot, picture, glm::vec4(1.0f));
  }
  isUpdateOnceTime = false;
}

// The picture of this fighter on the duel board: the local player's on the left, the
// opponent's (a bot's) on the right; none outside the duel.
Node* Player::DuelBoardSlot() const {
  FighterMatch* gm = FighterMatch::Instance;
  if (!Rules().duelBoard || !gm) return nullptr;
  const bool owned = networkView && networkView->IsMine();
  return ChildOf(gm->mainUI, isAI ? 5 : (owned ? 4 : 5));
}

// The name under the picture follows the fighter's name: a remote opponent's arrives with
// its owner's information, after the first frame. A long name is set smaller to stay on
// its plate.
void Player::UpdateBoardName() {
  if (tempBoardName && *tempBoardName == namePlayer) return;
  Node* label = ChildOf(ChildOf(DuelBoardSlot(), 0), 0);
  // Returns without remembering the name, so a label that turns up later is still filled in.
  if (!label) return;
  FighterPlatform::SetFittedText(label, namePlayer, boardNameSize, kBoardNameMargin);
  tempBoardName = namePlayer;
}

void Player::HandleKillDisplay() {
  if (tempCountKilled == countKilled) return;
  FighterMatch* gm = FighterMatch::Instance;
  if (Rules().duelBoard && gm) {
    int rowIndex;
    // Against a bot the role picks the row, because ownership of the view need not tell the two
    // fighters apart.
    if (gm->isSoloWithAI) {
      if (isAI) gm->countKilledAI = countKilled;
      rowIndex = isMainPlayer ? 1 : 2;
    } else {
      rowIndex = networkView && networkView->IsMine() ? 1 : 2;
    }
    Node* pips = ChildOf(ChildOf(gm->mainUI, rowIndex), 1);
    // With 2 kills, pips 0 and 1 are lit and the others put out. Kills beyond kKillPips change
    // nothing on the board.
    for (int i = 0; i < kKillPips; ++i) SetShown(ChildOf(ChildOf(pips, i), 0), i < countKilled);
  }
  tempCountKilled = countKilled;
}

// Online the link removes the object on every client; a plain Destroy would take away only the
// copy held here.
void Player::DestroyWithChildren() {
  for (Node* child : GetNode()->Children()) Destroy(child);
  if (IsOnline() && networkView)
    networkView->NetworkDestroy();
  else
    Destroy(GetNode());
}

// One frame of a bot on the master client. A living bot first uses up its presses, then has its
// readiness flags renewed, and last sends the parameters that changed, so a press is judged by the
// readiness the previous frame left.
void Player::HandleBotOnMaster() {
  FighterMatch* gm = FighterMatch::Instance;
  if (isDeath) {
    // Each living frame raises onceTimeDeath again, so this block runs once per death, while the
    // removal clock below goes on counting.
    if (onceTimeDeath) {
      // As a kinematic body, the dead bot is no longer moved by forces.
      FighterPlatform::SetKinematic(GetNode(), true);
      PlayState("Death");
      if (IsOnline()) {
        SyncDeath_RPC(true);
        if (gm) gm->CreateDeathNotification_RPC(idPlayer, namePlayer, playerKillMe ? playerKillMe->ViewId() : 0);
      }
      FighterPlatform::SetVelocity(GetNode(), glm::vec3(0.0f));
      onceTimeDeath = false;
    }
    // Offline the dead bot is not removed here; this step leaves it lying.
    if (IsOnline()) {
      timeDeath += Time::DeltaTime();
      if (timeDeath >= kRemovalDelay) {
        timeDeath = 0;
        DestroyWithChildren();
      }
    }
    return;
  }
  onceTimeDeath = true;
  timeDeath = 0;
  const StartedAttacks started = StartPressedAttacks();
  if (started.attack || started.skill) {
    // A bot swings where it stands: off its agent, at rest.
    FighterPlatform::SetAgentEnabled(GetNode(), false);
    FighterPlatform::SetVelocity(GetNode(), glm::vec3(0.0f));
    isAttacking = true;
  }
  const bool idle = animator && animator->CurrentStateName(0) == "Idle";
  // Stops leftover sliding in Idle, but not during an attack, whose own pushes must carry on.
  if (idle && !isAttacking && glm::length(FighterPlatform::Velocity(GetNode())) > 0.0f)
    FighterPlatform::SetVelocity(GetNode(), glm::vec3(0.0f));
  if (InFreeState() && !isAttacking) {
    isCanAttack = true;
    if (isAttackWindReady) isCanAttack2 = true;
    isAttacking = false;
  }
  if (!InFreeState()) isCanAttack = false;
  if (isAttacking) isMove = false;
  // Comparing first keeps an unchanged value from being sent as a call every frame.
  if (animator && animator->GetBool("IsMove") != isMove) SetParameter("IsMove", isMove);
  BroadcastChangedParameters(false);
}

// Sends the parameters that differ from the last broadcast. Animation events such as
// SetBoolAnimatorAttackFalse lower a parameter on the local animator alone, and this is how the
// other copies learn of it.
void Player::BroadcastChangedParameters(bool withAttack2) {
  if (!IsOnline() || !animator) return;
  const bool attack = animator->GetBool("Attack");
  if (attack != tempAttack) {
    SetBoolAnimator_RPC("Attack", attack);
    tempAttack = attack;
  }
  if (withAttack2) {
    const bool attack2 = animator->GetBool("Attack2");
    if (attack2 != tempAttack2) {
      SetBoolAnimator_RPC("Attack2", attack2);
      tempAttack2 = attack2;
    }
  }
  const bool move = animator->GetBool("IsMove");
  if (move != tempIsMove) {
    SetBoolAnimator_RPC("IsMove", move);
    tempIsMove = move;
  }
}

void Player::HandleMainPlayer() {
  // Comes before the death check because running out of health is turned into isDeath inside, so
  // the death is handled in the same frame.
  if (!IsOnline()) HandleMainPlayerBars();
  if (isDeath) {
    HandleMainPlayerDeath();
    return;
  }
  onceTimeDeath = true;
  timeDeath = 0;
  if (Playing()) {
    HandleMainPlayerInput();
    HandleMainPlayerAttacks();
  }
}

void Player::HandleMainPlayerBars() {
  Node* bars = FindPart("Canvas") ? FindPart("Canvas")->FindChild("AllBar") : nullptr;
  if (tempArmor != armor) {
    // Armor 45 of 180 gives a quarter of the bar. The test for a positive maximum avoids a
    // division by zero.
    const float share = maxArmor > 0 ? FighterRules::Clamp01(armor / maxArmor) : 0.0f;
    FighterPlatform::SetSize(ChildOf(ChildOf(bars, 1), 0), kBarWidth * share, kBarHeight);
    tempArmor = armor;
  }
  if (tempHP != hp) {
    // Health may have been struck below zero. It is raised to 0 before drawing, so neither bar nor
    // text shows a negative value.
    if (hp <= 0) {
      hp = 0;
      isDeath = true;
    }
    const float share = maxHP > 0 ? FighterRules::Clamp01(hp / maxHP) : 0.0f;
    FighterPlatform::SetSize(ChildOf(ChildOf(bars, 0), 0), kBarWidth * share, kBarHeight);
    // The casts cut off fractions: 0.6 health reads as 0 although the fighter is still alive.
    FighterPlatform::SetText(ChildOf(ChildOf(bars, 0), 1),
                             std::to_string(static_cast<int>(hp)) + "/" + std::to_string(static_cast<int>(maxHP)));
    tempHP = hp;
  }
}

void Player::HandleMainPlayerDeath() {
  FighterMatch* gm = FighterMatch::Instance;
  // The announcement, the end of an offline match and the placing belong to the moment of death
  // and happen once; the waiting time below is counted on every dead frame.
  if (onceTimeDeath) {
    if (!IsOnline() && gm) {
      gm->statusGame = FighterMatch::StatusGame::End;
      gm->isOfflineWin = false;
    }
    ZoomIn();
    PlayState("Death");
    if (weapon) FighterPlatform::SetVolumeEnabled(weapon->GetNode(), false);  // a swing cut short by death
    if (IsOnline()) {
      SyncDeath_RPC(true);
      if (gm) gm->CreateDeathNotification_RPC(idPlayer, namePlayer, playerKillMe ? playerKillMe->ViewId() : 0);
      std::vector<Player*> all = FindAll<Player>();
      if (Rules().placing == OnlineModeRules::Placing::Survivors && gm) {
        // This fighter is already marked dead and is not counted, so with 3 others alive it places
        // 4th.
        gm->position =
            1 + static_cast<int>(std::count_if(all.begin(), all.end(), [](Player* p) { return !p->isDeath; }));
      } else if (Rules().placing == OnlineModeRules::Placing::KillRank && gm) {
        // Most kills come first, and ties keep the order FindAll gave. With kills 5, 3 and 1, the
        // fighter with 3 is found at index 1 and places 2nd.
        std::stable_sort(all.begin(), all.end(), [](Player* a, Player* b) { return a->countKilled > b->countKilled; });
        gm->position = 1 + static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
      }
    }
    onceTimeDeath = false;
  }
  if (!IsOnline()) return;
  timeDeath += Time::DeltaTime();
  // Team modes bring the fighter back at its spawn pose; the others end the match for this client
  // and remove the fighter for good.
  if (IsTeamMode()) {
    if (timeDeath >= kRespawnDelay) {
      GetNode()->SetPositionAndRotation(positionSpawn, rotationSpawn);
      ResetInformation_RPC();
      timeDeath = 0;
    }
  } else if (timeDeath >= kRemovalDelay) {
    if (gm) gm->statusGame = FighterMatch::StatusGame::End;
    timeDeath = 0;
    DestroyWithChildren();
  }
}

// Unscaled time keeps the double-press window the same length for the player even when game time
// is slowed or paused.
void Player::OnPointerDownRun() { moveInput.PressRun(v, Time::UnscaledTime()); }
void Player::OnPointerUpRun() { moveInput.ReleaseRun(v); }

void Player::HandleMainPlayerInput() {
  FighterMatch* match = FighterMatch::Instance;
  moveInput.Apply(v, h, FighterPlatform::StickValue(match ? match->moveStick.Get() : nullptr));
  // A press during a swing is dropped, not stored for later.
  if (Input::GetKeyDown("h") || Input::GetJoystickButtonDown(1) || Input::GetJoystickButtonDown(5))
    if (isCanAttack) isPressAttack = true;
  if (Input::GetKeyDown("j") || Input::GetJoystickButtonDown(2) || Input::GetJoystickButtonDown(4))
    if (isCanAttack) isPressAttack2 = true;
  // Needs no check here, as ButtonDefense itself refuses when dead or not charged.
  if (Input::GetKeyDown("f") || Input::GetJoystickButtonDown(3)) ButtonDefense();
}

// The attack-start rule of every fighter, main or bot: a pressed swing starts when the
// fighter can swing, a pressed skill when it is charged (the charge is spent); each press is
// used up either way.
Player::StartedAttacks Player::StartPressedAttacks() {
  StartedAttacks started;
  if (isPressAttack) {
    if (isCanAttack) {
      SetParameter("Attack", true);
      isCanAttack = false;
      started.attack = true;
    }
    isPressAttack = false;
  }
  if (isPressAttack2) {
    if (isCanAttack2) {
      SetParameter("Attack2", true);
      // The clock and the ready flag have to fall together: ChargeSkill returns at once while the
      // flag is up and would never count again.
      timeRegenAttackWind = 0;
      isAttackWindReady = false;
      isCanAttack2 = false;
      started.skill = true;
    }
    isPressAttack2 = false;
  }
  return started;
}

void Player::HandleMainPlayerAttacks() {
  // The button's ready mark goes out as the charge is spent, and returns through
  // RefreshReadyButtons.
  if (StartPressedAttacks().skill) SetShown(ChildOf(backgroundFillButtonAttack, 0), false);
  const bool free = InFreeState();
  if (free) {
    isCanAttack = true;
    // Being free is not enough for the skill, it must also be charged. StartPressedAttacks lowers
    // the flag when it spends the charge.
    if (isAttackWindReady) isCanAttack2 = true;
    isAttacking = false;
  } else {
    isCanAttack = false;
  }
  // Running requires a free state, so the body is not driven along while the animator plays a
  // swing, a skill or a death.
  isMove = v != 0 && !isAttacking && isCanAttack;
  isRotate = h != 0 && isCanAttack;
  if (animator && animator->GetBool("IsMove") != isMove) SetParameter("IsMove", isMove);
  BroadcastChangedParameters(true);
}

// isDefense means that the defense is charged, not that it is active; the active shield is
// isDefenseEffect.
void Player::ButtonDefense() {
  if (isDeath || !isDefense) return;
  if (IsOnline())
    Defense_RPC();
  else
    DefenseOffline();
  // Lowering the flag also lets ChargeDefense start counting again.
  isDefense = false;
}

void Player::DefenseOffline() { Defense(); }

// Starts the shield and its recharge together, so the time under the shield already counts towards
// the next use.
void Player::Defense() {
  timeDefenseEffect = 0;
  isDefenseEffect = true;
  timeRegenDefense = 0;
  SetShown(parts.shield.Get(), true);
  if (isMainPlayer) SetShown(ChildOf(backgroundFillButtonDefense, 0), false);
}

// Online the local animator is not set here; the change is left to the call, which carries it to
// the copies.
void Player::SetParameter(const std::string& name, bool value) {
  if (IsOnline())
    SetBoolAnimator_RPC(name, value);
  else if (animator)
    animator->SetBool(name, value);
}

// Restarts the state from its beginning on layer 0, by the same split between online and offline
// as SetParameter.
void Player::PlayState(const std::string& name) {
  if (IsOnline())
    PlayAnimation_RPC(name);
  else if (animator)
    animator->Play(name, 0, 0.0f);
}

// ---------------------------------------------------------------- physics step

void Player::OnPhysicsStep() {
  // All clocks stand still while the fighter is dead or the match is not playing, so spawn
  // protection is not used up before play begins.
  if (isDeath || !Playing()) return;
  ChargeSkill();
  ChargeDefense();
  // Follows the two charging steps so that an ability completed in this step lights its button at
  // once.
  if (isMainPlayer) RefreshReadyButtons();
  RunProtectionClocks();
  if (isMainPlayer) RunAndTurn();
}

// Counts towards the cooldown and, for the main player, draws the share reached: 4 seconds of a
// 10-second cooldown would fill 0.4. Completion only raises flags, and the button itself is left
// to RefreshReadyButtons.
void Player::ChargeSkill() {
  if (isAttackWindReady) return;
  timeRegenAttackWind += Time::FixedDeltaTime();
  if (timeRegenAttackWind >= maxTimeRegenAttackWind) {
    isAttackWindReady = true;
    onceTimeAttackWindReady = true;
  } else if (isMainPlayer) {
    FighterPlatform::SetFill(backgroundFillButtonAttack,
                             FighterRules::Clamp01(timeRegenAttackWind / maxTimeRegenAttackWind));
    Node* button =
        FighterMatch::Instance ? FighterPlatform::ButtonNode(FighterMatch::Instance->attackButton1) : nullptr;
    // Blocks the button while charging, and writes to it only when it is not blocked already.
    if (FighterPlatform::Interactable(button)) FighterPlatform::SetInteractable(button, false);
  }
}

// Works like ChargeSkill, with isDefense as the charged flag.
void Player::ChargeDefense() {
  if (isDefense) return;
  timeRegenDefense += Time::FixedDeltaTime();
  if (timeRegenDefense >= maxTimeRegenDefense) {
    onceTimeDefenseReady = true;
    isDefense = true;
  } else if (isMainPlayer) {
    FighterPlatform::SetFill(backgroundFillButtonDefense,
                             FighterRules::Clamp01(timeRegenDefense / maxTimeRegenDefense));
    Node* button =
        FighterMatch::Instance ? FighterPlatform::ButtonNode(FighterMatch::Instance->defenseButton) : nullptr;
    if (FighterPlatform::Interactable(button)) FighterPlatform::SetInteractable(button, false);
  }
}

void Player::RefreshReadyButtons() {
  FighterMatch* gm = FighterMatch::Instance;
  // The onceTime flags are raised by the charging steps and lowered here, so the buttons are
  // written once per completed charge.
  if (onceTimeAttackWindReady) {
    FighterPlatform::SetFill(backgroundFillButtonAttack, 1.0f);
    SetShown(ChildOf(backgroundFillButtonAttack, 0), true);
    FighterPlatform::SetInteractable(gm ? FighterPlatform::ButtonNode(gm->attackButton1) : nullptr, true);
    onceTimeAttackWindReady = false;
  }
  if (onceTimeDefenseReady) {
    FighterPlatform::SetFill(backgroundFillButtonDefense, 1.0f);
    SetShown(ChildOf(backgroundFillButtonDefense, 0), true);
    FighterPlatform::SetInteractable(gm ? FighterPlatform::ButtonNode(gm->defenseButton) : nullptr, true);
    onceTimeDefenseReady = false;
  }
}

// Child 6 is shared by both protections: whichever clock ends first hides it.
void Player::RunProtectionClocks() {
  const float dt = Time::FixedDeltaTime();
  if (isImmortal) {
    timeImmortal += dt;
    if (timeImmortal > kSpawnProtection) {
      SetShown(parts.shield.Get(), false);
      isImmortal = false;
      timeImmortal = 0;
    }
  } else {
    // Keeps the clock at zero between protections. ResetInformation only raises the flag, and
    // relies on this to get the full duration after a respawn.
    timeImmortal = 0;
  }
  if (isDefenseEffect) {
    timeDefenseEffect += dt;
    if (timeDefenseEffect > kShieldDuration) {
      SetShown(parts.shield.Get(), false);
      isDefenseEffect = false;
      timeDefenseEffect = 0;
    }
  } else {
    timeDefenseEffect = 0;
  }
}

// Eases running and turning up and down with paired clocks. The active clock of a pair grows while
// the other is reset, so every change between moving and stopping begins gently.
void Player::RunAndTurn() {
  const float dt = Time::FixedDeltaTime();
  if (isMove) {
    timeMove1 += dt;
    // Closes a growing share of the gap: from 0 towards 12, a share of 0.25 gives 3 and a
    // following share of 0.5 gives 7.5. At maxTimeMove1 the share is 1 and full speed is reached
    // exactly.
    speedRunHandle += (speedRun - speedRunHandle) * FighterRules::Clamp01(timeMove1 / maxTimeMove1);
    timeMove2 = 0;
    FighterPlatform::SetVelocity(GetNode(), GetNode()->Forward() * speedRunHandle);
  } else {
    timeMove2 += dt;
    // The factor falls to 0 at maxTimeMove2, which ends the slide completely instead of letting it
    // fade out endlessly.
    speedRunHandle *= 1.0f - FighterRules::Clamp01(timeMove2 / maxTimeMove2);
    timeMove1 = 0;
    // RUN let go: the slide brakes with the running speed instead of coasting on. Swings and
    // skills keep the pushes they give themselves.
    if (InFreeState()) {
      const glm::vec3 velocity = FighterPlatform::Velocity(GetNode());
      // Only the horizontal part is braked, so falling is not slowed. With a flat speed of 8 and a
      // running speed of 6, x and z are scaled by 0.75 and y is kept.
      const float flat = glm::length(glm::vec2(velocity.x, velocity.z));
      if (flat > speedRunHandle && flat > 0.0f) {
        const float keep = speedRunHandle / flat;
        FighterPlatform::SetVelocity(GetNode(), {velocity.x * keep, velocity.y, velocity.z * keep});
      }
    }
  }
  if (h == 0) {
    timeRotate2 += dt;
    speedRotateHandle *= 1.0f - FighterRules::Clamp01(timeRotate2 / maxTimeRotate2);
    timeRotate1 = 0;
  } else {
    timeRotate1 += dt;
    speedRotateHandle += (speedRotate - speedRotateHandle) * FighterRules::Clamp01(timeRotate1 / maxTimeRotate1);
    timeRotate2 = 0;
  }
  if (isRotate && h != 0) {
    // A step of 0.02 s at 150 degrees per second turns by 3 degrees.
    const float degrees = dt * speedRotateHandle * h;  // positive turns right (clockwise from above)
    Node* node = GetNode();
    // Multiplying from the left turns about the world's up axis, whatever way the fighter is
    // tilted.
    node->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * node->Rotation());
  }
}

// ---------------------------------------------------------------- hits

void Player::OnTriggerEnter(Collider& other) {
  if (Node* node = FighterPlatform::ColliderNode(other)) ResolveHit(*node, &other);
}

// A fighter that is protected, shielded or dead ignores every strike; a dead fighter's
// weapon and skill strike nobody.
void Player::ResolveHit(Node& entering, Collider* volume) {
  if (isImmortal || isDefenseEffect || isDeath) return;
  // Only the client that decides for the struck fighter judges the contact, so that several
  // clients do not each count the kill. A killer already recorded means that this death is
  // settled.
  if ((isMainPlayer || (isAI && IsMasterClient())) && !playerKillMe) {
    Weapon* w = entering.GetComponent<Weapon>();
    // An equal idPlayer means the fighter's own weapon or an ally's, and neither may hurt it.
    if (w && w->player && w->player->idPlayer != idPlayer && !w->player->isDeath) {
      PlayHitEffect();
      TryKillBy(w->player.Get());
    }
    ExplosionEffect* skill = entering.GetComponent<ExplosionEffect>();
    if (skill && skill->player && skill->player->idPlayer != idPlayer && !skill->player->isDeath) {
      PlayHitEffect();
      TryKillBy(skill->player.Get());
    }
  }
  // Enemy strikes are recognised by their tag, and they wear down armor and health instead of
  // killing at once.
  if (!IsOnline() && isMainPlayer && entering.CompareTag("AttackBox")) TakeEnemyStrike(entering, volume);
}

// One hit kills between fighters; a fighter already killed by this contact stays killed once.
bool Player::TryKillBy(Player* killer) {
  if (playerKillMe || !onceTimeHandleDeath || !killer) return false;
  playerKillMe = killer;
  FighterMatch* gm = FighterMatch::Instance;
  const bool deathmatch = Rules().teamScore;
  if (IsOnline()) {
    SyncDeath_RPC(true);
    // Asks the killer's owner to raise the count. Its copy alone adds one and then shares the
    // total, so the copies do not drift apart.
    killer->SetCountKilled_RPC();
    if (deathmatch && gm) gm->SetScoreTeam_RPC_MasterClient(killer->idPlayer);
  } else {
    isDeath = true;
    killer->countKilled += 1;
    if (deathmatch && gm) gm->SetScoreTeam(killer->idPlayer);
  }
  // Stays down until OnUpdate sees the animator out of Death.
  onceTimeHandleDeath = false;
  return true;
}

// One swing strikes once: the volume is closed at its first contact, and a contact reported
// for a volume already closed (the same swing touching a second collider of this fighter in
// the same step) is ignored.
void Player::TakeEnemyStrike(Node& entering, Collider* volume) {
  if (volume) {
    if (!FighterPlatform::ColliderEnabled(volume)) return;
    FighterPlatform::SetColliderEnabled(volume, false);
  } else {
    // Without a reported collider, the one found on the entering node is closed instead.
    FighterPlatform::SetVolumeEnabled(&entering, false);
  }
  float damage = 0;
  // The damage comes from the parent of the strike box. With no source there it is 0, yet the
  // reaction and the effect below still play.
  if (Node* parent = entering.Parent())
    if (auto* source = parent->GetComponent<EnemyStrikeSource>()) damage = source->StrikeDamage();
  // Alternates two reactions: a count of 0 plays Hit1 and stores 1, and the next strike plays Hit2
  // and stores 0.
  const int reaction = countHit + 1;
  if (animator) animator->Play("Hit" + std::to_string(reaction), 1, 0.2f);
  countHit = reaction >= 2 ? 0 : reaction;
  // Can leave health below zero; HandleMainPlayerBars corrects that and declares the death.
  FighterRules::AbsorbEnemyStrike(armor, hp, damage);
  if (FighterMatch::Instance) FighterMatch::Instance->CreateEffectHit(parts.positionHit.Get());
}

// ---------------------------------------------------------------- action handlers

void Player::SetBoxTriggerWeaponTrue() {
  if (weapon) FighterPlatform::SetVolumeEnabled(weapon->GetNode(), true);
}

void Player::SetBoxTriggerWeaponFalse() {
  if (weapon) FighterPlatform::SetVolumeEnabled(weapon->GetNode(), false);
  // Undoes what HandleBotOnMaster did at the start of the swing: the bot returns to its navigation
  // agent, at rest, and may move again.
  if (isAI && IsMasterClient()) {
    FighterPlatform::SetAgentEnabled(GetNode(), true);
    FighterPlatform::SetVelocity(GetNode(), glm::vec3(0.0f));
    isAttacking = false;
  }
}

// Changes this copy's animator only. BroadcastChangedParameters notices the difference and passes
// it on.
void Player::SetBoolAnimatorAttackFalse() {
  if (animator) animator->SetBool("Attack", false);
}

void Player::SetBoolAnimatorAttackFalse2() {
  if (animator) animator->SetBool("Attack2", false);
}

void Player::AddForceForward(float value) { FighterPlatform::AddForce(GetNode(), GetNode()->Forward() * value); }
void Player::AddForceY(float value) { FighterPlatform::AddForce(GetNode(), glm::vec3(0, value, 0)); }
void Player::AddForceJumpUp() { AddForceY(FighterRules::kJumpUpForce); }
// At weapon level 6 the push is 1600 + 900 * 0.4 = 1960.
void Player::AddForceJumpForward() { AddForceForward(FighterRules::JumpForwardForce(curLevelWeapon)); }
void Player::StopVelocity() { FighterPlatform::SetVelocity(GetNode(), glm::vec3(0.0f)); }

void Player::ZoomOut() {
  // Other fighters' clips carry the same events, and they must not move this player's camera.
  if (isMainPlayer && CameraFollow::Instance) CameraFollow::Instance->ZoomOut();
}

void Player::ZoomIn() {
  if (isMainPlayer && CameraFollow::Instance) CameraFollow::Instance->ZoomIn();
}

void Player::PlayHitEffect() {
  Node* effect = hitEffect.Get();
  if (!effect) return;
  // Switched on before playing, since the effect may have been left inactive.
  effect->SetActive(true);
  PlayWithChildren(effect);
}

// The first inactive object of the pool is let go where it stands while the fighter moves on.
void Player::PlayTornadoEffect() {
  for (const Ref<Node>& ref : listTornadoEffectGO) {
    Node* effect = ref.Get();
    // An effect still in flight is active and is passed over; FrontMover makes it available again
    // by switching it off. With every effect in flight, nothing is launched.
    if (!effect || effect->ActiveSelf()) continue;
    effect->SetActive(true);
    effect->SetParent(nullptr, true);
    return;
  }
}

void Player::PlayWaveEffect() {
  Node* effect = waveEffect.Get();
  // A wave still playing is left to run and not restarted.
  if (!effect || !FighterPlatform::ParticlesStopped(effect)) return;
  effect->SetActive(true);
  PlayWithChildren(effect);
}

void Player::StopWaveEffect() {
  Node* effect = waveEffect.Get();
  if (!effect || !FighterPlatform::ParticlesPlaying(effect)) return;
  StopWithChildren(effect);
}

// Applies a value on this copy without sending anything, unlike SetParameter; sending from here
// would pass the same change round again.
void Player::SetBoolAnimator(const std::string& name, bool value) {
  if (animator) animator->SetBool(name, value);
}

void Player::PlayAnimation(const std::string& name) {
  if (animator) animator->Play(name, 0, 0.0f);
}

// Brings a dead fighter back. Playing Idle takes the animator out of Death, which lets OnUpdate
// re-arm the kill guard, and clearing playerKillMe is just as necessary because ResolveHit and
// TryKillBy refuse a fighter that still has a killer.
void Player::ResetInformation() {
  isDeath = false;
  if (animator) animator->Play("Idle", 0, 0.0f);
  playerKillMe = nullptr;
  isImmortal = true;
  SetShown(parts.shield.Get(), true);
  if (isMainPlayer && CameraFollow::Instance) CameraFollow::Instance->SetPlayerForCamera(this);
}

// Only stores the values. The per-frame comparisons then pick up the new name and speed level, and
// the next display refresh corrects the ally marks and team markers.
void Player::SyncInformationPlayer(int id, const std::string& name, const glm::vec3& position,
                                   const glm::quat& rotation, int levelWeapon, int levelJump, int levelSpeed) {
  namePlayer = name;
  idPlayer = id;
  positionSpawn = position;
  rotationSpawn = rotation;
  curLevelWeapon = levelWeapon;
  curLevelJump = levelJump;
  curLevelSpeed = levelSpeed;
}

void Player::CallOwnerSyncInformationPlayer() {
  // Only the owner holds the true values, so a request that reaches any other copy is ignored.
  if (!networkView || !networkView->IsMine()) return;
  SyncInformationPlayer_RPC(idPlayer, namePlayer, positionSpawn, rotationSpawn, curLevelWeapon, curLevelJump,
                            curLevelSpeed);
}

void Player::SetCountKilled() {
  if (!networkView || !networkView->IsMine()) return;
  countKilled += 1;
  // Sends the new total and not the increase, so a copy that missed an earlier update is right
  // again after this one.
  SyncCountKilled_RPC(countKilled);
}

}  // namespace arena
