#pragma once
// The arena manager of a gameplay scene, reachable through Instance. Offline it lays out the
// arena for the stored mode when the scene starts: the objective panel, the parts of the map
// the objective needs, the size of the match, the spawners and spawn points, the first wave
// and the local fighter. Everything it computes lands in the match controller, which runs
// the match from there.
//
// Arena layout (entry idMap of the controller's listMap; indices are data):
//   child 0  protect group: children 0-4 carry a ProtectObject each
//   child 1  captive group: children 0-11 are the captives
//   child 2  spawner group: children 0-6 carry a SpawnZombie each; spawner k has child 0 its
//            progress display, child 1 the portal that may stand there, child 2 the point
//            where its zombies appear
// Offline panel (the controller's offlineUI): child 1 the Level header (1/0/0 the level
// number), 2 the Survival header, 3-7 the objective panels of KillAll, Rescue, Protect,
// Destroy and Survival with their counter labels (see BindCounters).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/net/NetListener.h"

namespace arena {

class Player;
class Label;
class NetworkView;
class InformationPlayer;

// Online (NetworkManagerOnline.cpp): once the client is in a room the master chooses the
// arena of the mode ("SetIDMap", buffered, so late joiners build the same one), every
// client gives its player a participant number and record and creates its networked
// fighter at the mode's spawn point; bots are created on the master when the match
// controller asks. Online arena root layout: child 0 the spawn group of the mode
//   Solo: 0 and 1 the duel points; Deathmatch: 0 team 0's points, 1 team 1's points;
//   Battle Royale: 0-7 one point per slot; IO: any number of points.
class NetworkManager : public Component, public SceneSingleton<NetworkManager>, public net::NetListener {
 public:
  static constexpr float kArenaRefreshDelay = 4.0f;

  int idMap = 0;                            // always 0 offline
  std::vector<Ref<Node>> listOfflineSpawn;  // per arena; child 0 is the spawn group in use
  Ref<Node> spawnTransform;                 // its child 0 is the fighter's offline spawn point
  std::vector<std::string> listPlayerGO;    // fighter template names by character id (0-11)
  Ref<Player> mainPlayer;

  // --- online ---
  static constexpr float kJoinNumberWait = 0.7f;  // for the master's number to arrive
  static constexpr float kJoinRecordWait = 0.5f;  // between the record and the fighter
  static constexpr float kJoinTeamWait = 0.5f;    // Deathmatch, before choosing the team
  static constexpr float kCountPlayerPeriod = 0.5f;
  static constexpr float kDelaySpawnAI = 0.5f;
  Ref<NetworkView> networkView;  // scene view kSceneViewId; carries "SetIDMap"
  static constexpr int kSceneViewId = 2;
  std::vector<std::string> listAIGO;  // bot template names by character id
  std::vector<Ref<Node>> listSoloSpawn, listDeathmatchSpawn, listBattleRoyaleSpawn, listIOSpawn;
  float timeCountPlayer = 0;
  int countPlayer = 0;
  std::string informationPlayer = "InformationPlayer";  // the participant record template
  int idPositionSpawnBattleRoyale = -1;

  void SetIDMap_RPC_Buffered(int idMapValue);
  void SetIDMap(int idMapValue);
  // The local player's networked fighter at the mode's spawn point, once.
  void SpawnPlayer(int idPlayer, int idCharacter, const std::string& namePlayer);
  // A networked bot fighter (master client only; nullptr elsewhere or on failure).
  Player* SpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int idPositionSpawnBattleRoyale);
  Routine HandleDelaySpawnAI(int idPlayer, int idCharacter, std::string namePlayer, int idPositionSpawnBattleRoyale);
  Routine SpawnPlayerSoloBattleRoyaleIOMode(int idCharacter);
  Routine SpawnPlayerDeathmatchMode(int idCharacter);
  // A participant record, network-instantiated at the origin with its number and name set.
  // A bot's record (forRoom) is a room object: it passes to the next master with the bot.
  InformationPlayer* CreateInformationPlayer(int idPlayer, const std::string& namePlayer, bool forRoom = false);
  // The arena list of the stored mode (empty for any other mode).
  std::vector<Ref<Node>>* ModeSpawnList();

  // NetListener
  void OnJoinedRoom() override;

  // Lays out a Level arena of objective type 0-3; any other type applies only the common
  // head (totals and the panel).
  void HandleCreateMapOffline(int type);
  void HandleCreateMapForSurvival();
  // Creates the local fighter at the spawn point, once.
  void SpawnPlayerOffline(int idPlayer, int idCharacter);
  void SpawnPlayerOffline(int idCharacter) { SpawnPlayerOffline(0, idCharacter); }
  // Waits 4 s, hides go and shows it again at the end of that frame, so every component in
  // it goes through its deactivation and activation once more.
  Routine HandleUnactiveAndActiveGO(Ref<Node> go);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  void StartOffline();
  // The online half: created / started / per frame / gone (NetworkManagerOnline.cpp).
  void CreateOnline();
  void StartOnline();
  void UpdateOnline();
  void DestroyOnline();
  bool listening_ = false;

  Node* Arena() const;
  Node* Panel() const;
  Node* PanelChild(int index) const;
  void ShowPanelChild(int index, bool shown) const;
  void HideSpawners() const;
  void RegisterSpawners(int perSpawner);
  // Binds the current / maximum labels of two counter groups of an objective panel
  // (each group: child 0 / child 1, and the label is that row's child 1).
  void BindCounters(Node* panel, int zombieGroup, int bossGroup);
  void BindRescuePortalCounter(Node* panel);
};

}  // namespace arena
