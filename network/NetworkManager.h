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
#include "platform/core/World.h"
#include "platform/core/Object.h"

namespace arena {

class Player;
class Label;

class NetworkManager : public Component, public SceneSingleton<NetworkManager> {
 public:
  static constexpr float kArenaRefreshDelay = 4.0f;

  int idMap = 0;                            // always 0 offline
  std::vector<Ref<Node>> listOfflineSpawn;  // per arena; child 0 is the spawn group in use
  Ref<Node> spawnTransform;                 // its child 0 is the fighter's offline spawn point
  std::vector<std::string> listPlayerGO;    // fighter template names by character id (0-11)
  Ref<Player> mainPlayer;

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

 private:
  void StartOffline();
  // The online half (rooms and spawning of fighters and bots) joins here.
  void StartOnline() {}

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
