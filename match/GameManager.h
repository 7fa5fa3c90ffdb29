#pragma once
// The match controller of a gameplay scene ("Gameplay" online, "GameplayOffline" offline):
// the hub that fighters, bots, zombies, objectives, the spawner and the map builder read
// their mode and the match state from, and report kills, scores and results to.
// One per scene, reachable through Instance from its creation until the scene goes.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Player;
class ExplosionEffect;
class CameraFollow;
class Label;
class Button;
class NetworkView;
class SpawnZombie;
class ProtectObject;
class Portal;

class GameManager : public Component {
 public:
  enum class StatusNetwork { Offline = 0, Online = 1 };
  enum class StatusGame { Nothing = 0, SearchingForPlayer = 1, Start = 2, Playing = 3, End = 4 };
  enum class TypeOffline { KillAll = 0, Rescue = 1, Protect = 2, Destroy = 3, Survival = 4 };

  static inline GameManager* Instance = nullptr;

  // --- shared match state ---
  Ref<NetworkView> networkView;            // found at creation; none offline
  StatusNetwork statusNetwork = StatusNetwork::Online;  // authored per scene
  StatusGame statusGame = StatusGame::Start;            // the offline scene authors Playing
  TypeOffline typeOffline = TypeOffline::KillAll;
  int levelOffline = 0;
  Ref<Player> mainPlayer;
  Ref<CameraFollow> cameraFollow;
  // On-screen controls of the local fighter (bound by the fighter).
  Ref<Node> rotateLeftButton, rotateRightButton, runButton;
  Ref<Button> attackButton1, attackButton2, defenseButton;
  Ref<Label> statusNetworkText;            // the big centre status label; its parent is the banner
  Ref<Node> mainUI;
  Ref<Node> soloUI, deathmatchUI, battleRoyaleUI, ioUI;
  Ref<Node> offlineUI;
  std::vector<int> listAvatarTexture;      // picture (texture id) per character id
  std::vector<Ref<Player>> listPlayer;
  // Skill effects registered at their first activation; the online flow removes those whose
  // owner fighter is gone.
  std::vector<Ref<ExplosionEffect>> listExplosionEffect;
  // Fighter outcomes the match flow scores and announces. The online state machine fills
  // them in; until then they do nothing.
  virtual void SetScoreTeam(int idTeam);
  virtual void SetScoreTeam_RPC_MasterClient(int idTeam);
  virtual void CreateDeathNotification_RPC(int idPlayer, const std::string& namePlayer, int killerViewId);
  int countKilledAI = 0;
  bool isSoloWithAI = false;
  int position = 0;
  int money = 0;
  bool isOfflineWin = false;
  bool isEndGame = false;
  int extraTimeWaiting = 0;

  // --- offline match ---
  std::vector<std::string> listBoss;       // boss template names, used in turn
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
  std::vector<Ref<Node>> listMap;          // the arenas of the scene; offline uses entry 0

  // Offline flow operations that enemies, portals and the map builder call. The offline
  // flow fills them in; until then they do nothing.
  virtual void CreateMultiZombie(int size);
  virtual void HandleWave();
  virtual void CreateEffectHit(Node* positionSpawn);

  // --- construction defaults of fields the online, offline and end steps use ---
  float maxTime = 150;
  int idCharacterAISoloMode = -1;
  int tempCurrentWave = 1;
  bool onceTimeCreateBot = true;
  bool onceTimeEndGame = true;
  int highestIDPlayer = -1;
  int maxPlayerInTeamDeathmatch = 4;
  float tempTime = -1;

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
};

}  // namespace arena
