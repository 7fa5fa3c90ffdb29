#pragma once
// The offline arena and everything around it in "GameplayOffline": the arena (its groups
// in the order the offline map builder reads them), the fighter's spawn group, the offline
// interface panel and the arena manager, wired into the match controller.
//
// Arena children (indices are data):
//   0 "ProtectGroup"   five generators, each with a ProtectObject (intact: the last-but-two
//                      and last-but-one children; wreck: the last child)
//   1 "CaptiveGroup"   twelve captives, each in its cage (child 1) with its display (child 2)
//   2 "SpawnerGroup"   seven spawners on the rim: 0 progress display, 1 portal, 2 spawn point
//   3 "Ground", 4 "Walls", 5 "Rocks"   static geometry; the navigation mesh is built from it
//   6 "Helicopter"     the extraction zone of the Rescue levels
//   7 "SupportProps"   three health packs and one ammo crate
// Tuning of the arena lives here, once: sizes, positions, colours.
namespace arena {

class GameManager;
class Node;
class NetworkManager;

class OfflineArena {
 public:
  static constexpr float kSize = 84.0f;           // ground edge, metres
  static constexpr float kSpawnerRadius = 27.0f;  // spawners stand on this circle
  static constexpr int kHealthPacks = 3;

  static Node* BuildArena();
  // The fighter's spawn group: child 0 of child 0 is the spawn point.
  static Node* BuildSpawnGroup();
  // Builds the arena, the spawn group, the panel (on its own screen canvas) and the arena
  // manager, and hands them to gm: listMap, offlineUI, listBoss. Registers the enemy
  // templates when they are not registered yet.
  static NetworkManager* BuildOfflineWorld(GameManager& gm);
};

}  // namespace arena
