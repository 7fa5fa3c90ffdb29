#pragma once
// The match controller of a gameplay scene ("Gameplay" online, "GameplayOffline" offline):
// the hub that fighters, bots, zombies, objectives, the spawner and the map builder read
// their mode and the match state from, and report kills, scores and results to.
// One per scene, reachable through Instance from its creation until the scene goes.
// What fighters read and write of it is declared in its base FighterMatch (fighters/), which
// it registers as the world's match, so the fighters never link the match.
//
// Fields by concern: the match and its mode, the fighters' controls and outcomes (FighterMatch);
// the shared match state below; the online match (participants, clock, scores); the offline
// match (objectives, waves, counters); the offline flow; the end of match, result screens,
// pause and fades; construction defaults the online, offline and end steps use.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "fighters/FighterMatch.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "save/GameMode.h"

namespace arena {

class Player;
class ExplosionEffect;
class CameraFollow;
class Label;
class Button;
class Image;
class NetworkView;
class SpawnZombie;
class ProtectObject;
class Portal;
class OnlineMatchLink;

class GameManager : public Component, public SceneSingleton<GameManager>, public FighterMatch {
 public:
  using SceneSingleton<GameManager>::Instance;
  enum class TypeOffline { KillAll = 0, Rescue = 1, Protect = 2, Destroy = 3, Survival = 4 };

  // --- the match and its mode (with FighterMatch: statusNetwork, statusGame, onlineMode,
  //     offlineMode, Rules(), mainPlayer) ---
  // Parses the stored mode choice; at creation and again at start, so a choice made between
  // the scene's creation and its start counts.
  void ReadModes();
  TypeOffline typeOffline = TypeOffline::KillAll;
  int levelOffline = 0;

  // --- shared match state (with FighterMatch: the controls, mainUI, listAvatarTexture,
  //     listExplosionEffect, countKilledAI, isSoloWithAI, position, isOfflineWin) ---
  Ref<NetworkView> networkView;  // found at creation; none offline
  Ref<CameraFollow> cameraFollow;
  Ref<Label> statusNetworkText;  // the big centre status label; its parent is the banner
  float statusFontSize = 0;      // the banner label's own size (long lines are set smaller)
  Ref<Node> soloUI, deathmatchUI, battleRoyaleUI, ioUI;
  Ref<Node> offlineUI;
  std::vector<Ref<Player>> listPlayer;
  // Fighter outcomes the match flow scores and announces. The online state machine fills
  // them in; until then they do nothing.
  void SetScoreTeam(int idTeam) override;
  void SetScoreTeam_RPC_MasterClient(int idTeam) override;
  void CreateDeathNotification_RPC(int idPlayer, const std::string& namePlayer, int killerViewId) override;
  // Participant numbers online: a spawning client asks the master, which counts up
  // highestIDPlayer and tells everyone ("CallMasterClientToSetHighestIDPlayer" to the master,
  // "SetHighestIDPlayer" to all; GameManagerNumbers.cpp).
  void CallMasterClientToSetHighestIDPlayer_RPC();
  void CallMasterClientToSetHighestIDPlayer();
  void SetHighestIDPlayer_RPC(int value);
  void SetHighestIDPlayer(int value) { highestIDPlayer = value; }
  static constexpr int kSceneViewId = 1;  // networkView's fixed id in the online scene
  Ref<Label> timeSearchingText;           // waiting time; its parent is the waiting box
  int money = 0;
  bool isEndGame = false;
  int extraTimeWaiting = 0;

  // --- offline match ---
  std::vector<std::string> listBoss;  // boss template names, used in turn
  struct SpawnPoint {
    glm::vec3 position{0.0f};
    glm::vec3 eulerAngles{0.0f};
  };
  std::vector<SpawnPoint> listPositionSpawn;
  std::vector<Ref<SpawnZombie>> listSpawnZombie;
  std::vector<Ref<ProtectObject>> listProtectObject;
  std::vector<Ref<Portal>> listPortal;
  int maxZombie = 0, maxBoss = 0;
  int maxZombieInAWave = 0, maxBossInAWave = 0;
  int maxWave = 0;
  int currentWave = 1;
  int zombieKilled = 0, bossKilled = 0;
  int countRescue = 0, maxRescue = 0;
  int portalKilled = 0, maxPortal = 0;
  Ref<Label> zombieKilledText, maxZombieKilledText, bossKilledText, maxBossKilledText, rescuePortalText,
      maxRescuePortalText;
  float timePlayingGameOffline = 0;
  int countIDBoss = 0;
  std::vector<Ref<Node>> listMap;  // the arenas of the scene; offline uses entry 0

  // --- offline flow (zombie stream, bosses, waves, clock, hit sparks) ---
  std::vector<std::string> listZombie;     // zombie template names, used in turn
  Ref<Label> timeGameplayText;             // the match clock
  std::string effectHitGO;                 // hit-spark template; it switches itself off when played
  std::vector<Ref<Node>> listEffectHitGO;  // pool of hit-spark copies
  int countIDZombie = 0;                   // next index into listZombie
  int countIDSpawn = 0;                    // next index into listPositionSpawn
  int countIDProtectObject = 0;            // next index into listProtectObject
  int countZombieSpawnToSpawnBoss = 0;     // zombies created since the last boss
  int countBossSpawn = 0;                  // bosses created in this match (Level) or wave (Survival)

  // The opening of an offline match: READY! for openingDelayOffline seconds before the
  // first enemy is ordered, then GO! as the stream begins (a value of the scene; 0 starts
  // the stream at once).
  float openingDelayOffline = 0;
  static constexpr float kGoShown = 1.0f;  // how long GO! stays up
  void StartOfflineStream(int size);
  Routine HandleOpening(int size);
  // Orders `size` enemies: the first at once, each further one 1 s after the previous.
  // Called by the map builder (first wave), HandleWave (later waves) and portals.
  virtual void CreateMultiZombie(int size);
  Routine HandleCreateZombie(int size);
  // One zombie at the next spawn point and, when due, one boss at the point after it.
  void CreateZombieLevelMode();
  void CreateZombieSurvivalMode();
  // Survival: opens the next wave once 80 % of every zombie ordered so far is dead (called
  // after each zombie kill has been counted); nothing in the Level modes.
  virtual void HandleWave();
  // Shows hit sparks exactly at positionSpawn, reusing an inactive pooled copy when one exists.
  void CreateEffectHit(Node* positionSpawn) override;
  // The match clock: whole minutes and whole seconds, "00" each (75.9 s reads 01:15).
  static std::string FormatClock(float seconds);

  // --- end of match, result screens, pause and fades ---
  float timeEndGame = 0;                            // age of the end sequence
  Ref<Node> endGameUI;                              // online result screen (the card: child 1/0/0/0)
  Ref<Node> endGameLevelMode, endGameSurvivalMode;  // offline result screens with an EndGamePanel
  Ref<Node> popupPauseGame;
  Ref<Image> bgTranstation;      // full-screen black overlay of the fades
  Ref<Node> listAvatarGO;        // avatar group shown when the scene starts
  Ref<Node> mainDirectionLight;  // switched on once the avatar group is hidden
  int goldReceive = 0;           // money paid for an online match
  bool isBonus = false;
  // Online outcome the result card reads (the online state machine keeps them).
  bool isForceToWin = false;
  int scoreTeam1 = 0, scoreTeam2 = 0;

  static constexpr float kEndBannerSeconds = 2.0f;
  static constexpr float kFadeSeconds = 2.0f;

  // Online result card: fills title, badge, place, kills, money and rating by the stored
  // "TypeGame" and adds the rating change to "Elo". Returns the card (nullptr without one).
  Node* FillOnlineResultCard();
  static std::string PlaceText(int place);  // 1ST, 2ND, 3RD, 4TH ... 11TH
  // Pays goldReceive 0.5 s later (twice in total with the bonus video).
  Routine HandleAnimationEndGameUI(bool bonus);
  void ButtonWathAdsToClaimX2();
  void HandleWathAdsToClaimX2();
  void ButtonWathAdsToClaimX3Offline();
  void ButtonReturnHome();
  void ButtonRestart();
  // Offline result: the next level (a win has already moved the saved level on) or the same
  // match again; both load the offline scene afresh.
  void ButtonNextLevel();
  void ButtonRetry();
  void PanelSetting();
  // Escape pauses a match under way; with the pause panel open it resumes.
  void HandleEscape();
  // Pause panel: carries on from where the match froze.
  void ButtonResume();
  Routine TranstationStartScene(float time);
  Routine TranstationEndScene(float time, std::string nameScene);
  Routine HandleAvatar();

  // --- construction defaults of fields the online, offline and end steps use ---
  float maxTime = 150;
  int idCharacterAISoloMode = -1;
  int tempCurrentWave = 1;
  bool onceTimeCreateBot = true;
  bool onceTimeEndGame = true;
  int highestIDPlayer = -1;
  int maxPlayerInTeamDeathmatch = 4;
  float tempTime = -1;

  // --- online state machine (GameManagerOnline.cpp) ---
  // Searching: the waiting box (the parent of timeSearchingText) counts up; after
  // maxTimeWaitingForPlayer + extraTimeWaiting the room closes and the master fills it with
  // bots, one every 0.6-1.2 s. Then READY!/START! and the rules of the mode.
  static constexpr int kSoloKillsToWin = 5;
  static constexpr int kDeathmatchScoreToWin = 15;
  static constexpr float kZoomPeriod = 45.0f;  // Battle Royale map zoom step
  static constexpr int kMaxZoom = 4;
  static constexpr float kNoticeSeconds = 5.0f;
  static constexpr int kBotNameRange = 100000;  // "PLAYER#" + 0..99999
  OnlineMatchLink* onlineLink = nullptr;        // set by the online arena manager
  float timeSearching = 0;
  float timeHandleSearching = 0;
  float maxTimeWaitingForPlayer = 10;  // authored per scene
  int tempScoreTeam1 = 0, tempScoreTeam2 = 0;
  float timePlaying = 0;
  int timeCountdown = 0;
  float timeStart = 0;
  float timeCheck = 0;
  float timeHandle1 = 0, timeHandle2 = 0, timeHandle3 = 0;
  bool isCreateBot = false;
  float timeCreateBot = 0, maxTimeCreateBot = 0;
  bool onceTimeCreateBot2 = false;
  int countAlive = 0;
  int countZoom = 0;
  int tempCountKill = 0;
  Ref<Node> listNotification;  // where kill notices appear
  std::string notificationUI;  // the kill-notice template
  // Labels of the mode interface (found in mainUI by the child paths of each mode).
  static std::string ConnectingDots(float secondsSinceLoad);
  std::string GetConnectingDots() const;
  void UpdateBattleRoyaleAndIOUI();
  // Remote calls of the controller (through networkView).
  void SyncTime_RPC(float value);
  void SyncScoreTeam_RPC(int idTeam, int value);
  void SyncTime(float value) { timePlaying = value; }
  void SyncScoreTeam(int idTeam, int value);
  void CreateDeathNotification(int idPlayer, const std::string& namePlayer, int viewIdPlayerKilled);
  // Leaving a match under way (pause, then home or again) counts once as a loss of rating.
  void CountLeavingAsLoss();
  bool leftMatch = false;
  // A search has begun: the Start step waits for it, so a slow connection never counts
  // down before the room is joined.
  bool hasSearched = false;
  bool hadMainPlayer = false;  // the local fighter existed (its removal after death ends IO and BR)

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // The per-frame work of each half; filled in by the online state machine, the offline
  // flow and the end sequence.
  virtual void UpdateOnline();
  virtual void UpdateOfflineClock();
  virtual void RunEndSequence();
  virtual void HandleAvatarStart();
  virtual void FadeInStart(float seconds);
  virtual void RequestRewardedVideo();

  void ChooseModeInterface();
  // Registers the participant-number calls on networkView (at creation).
  void BindNumberCalls();
  // Leaves the networking service (online); nothing to do offline.
  virtual void Disconnect();
  // Registers the controller's remote calls on networkView (at creation).
  void BindMatchCalls();

 private:
  void ShowOfflineResult();
  void ShowOnlineResult();
  void SetBanner(bool shown, const std::string& text);
  Node* OnlineCardChild(std::initializer_list<int> path) const;
  void CreateBossAt(int spawnIndex);
  void CreateEnemyAt(const std::string& name, int spawnIndex, Node** created);
  // online state machine
  void UpdateSearching();
  void UpdateStart();
  void UpdatePlaying();
  // Shows the banner with text, set smaller when it would run off the panel; the size is
  // that of longestForm when given (a line whose tail animates keeps one size).
  void SetStatusText(const std::string& text, const std::string& longestForm = "");
  void HideStatusBanner();
  void ShowWaitingBox(bool shown);
  void PaceBotWhileSearching(bool battleRoyale, bool solo, float dt);
  void CreateBotWhileSearching(bool battleRoyale, bool solo);
  void RefreshListPlayer(bool byKills);
  void CleanUpExplosions();
  void PlaySolo(float dt);
  void PlayDeathmatch(float dt);
  void CreateDeathmatchBot();
  void DrawDeathmatchInterface();
  void PlayBattleRoyale(float dt);
  void PlayIO(float dt);
  void ApplyMapZoom(int zoom);
};

}  // namespace arena
