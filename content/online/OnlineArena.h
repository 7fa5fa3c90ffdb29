#pragma once
// The online arenas and everything around them in "Gameplay": two arenas for the stored
// mode (different layouts; the master's random choice shows one), the arena manager with
// the fighter and bot templates, the matchmaking component with its status and ping labels,
// the waiting box, the mini-map frame and the lost-connection panel.
//
// Arena children (indices are data):
//   0 "SpawnGroup"   the mode's spawn layout (see NetworkManager.h)
//   1 "Ground", 2 "Walls", 3 "Obstacles"   static geometry; the navigation mesh is built
//                    from it when the arena is shown
// Tuning of the arenas lives here, once: sizes, layouts, colours.
#include <string>

namespace arena {

class GameManager;
class Node;
class NetworkManager;

class OnlineArena {
 public:
  enum class Layout { Courtyard = 0, Ruins = 1, Crossroads = 2 };
  static constexpr float kDuelSize = 46.0f;   // Solo arenas
  static constexpr float kLargeSize = 80.0f;  // arenas of up to eight fighters

  // One arena root for `mode` ("Solo Mode", ...) with the layout's geometry.
  static Node* BuildArena(const std::string& mode, Layout layout, float size);
  // The spawn group of a mode in an arena of edge `size`.
  static Node* BuildSpawnGroup(const std::string& mode, float size, Node* parent);
  // The whole online world of the scene for the stored mode, wired into gm.
  static NetworkManager* BuildOnlineWorld(GameManager& gm);
};

}  // namespace arena
