/*
 * Builds the online match world from the game mode stored in the preferences. BuildOnlineWorld
 * creates the network manager, fills it with fighter templates and hands it two arenas for that
 * mode, then adds matchmaking and its interface. Each arena is put together by BuildArena from a
 * spawn group, a ground, four walls and the obstacles of its layout. Spawn points and obstacle
 * positions are derived from the arena's edge length, so the same code serves the small duel
 * arenas and the large ones. The interface builder writes its labels and panels into the game
 * manager and the matchmaking component, which therefore have to exist first.
 */
#include "content/online/OnlineArena.h"

#include <cmath>

#include "content/fighters/FighterTemplates.h"
#include "content/match/HudLayout.h"
#include "content/ui/UiKit.h"
#include "match/GameManager.h"
#include "network/ConnectAndJoinRandom.h"
#include "network/NetworkManager.h"
#include "network/ShowPing.h"
#include "network/ShowStatusNetwork.h"
#include "platform/core/Node.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"

namespace arena {
namespace {

using ui::Anchor;
namespace palette = ui::palette;

struct Colors {
  glm::vec4 ground, wall, block;
};
// Each layout has its own ground and stone; the light is the offline arena's.
constexpr Colors kLayoutColors[] = {
    {{0.44f, 0.54f, 0.36f, 1}, {0.50f, 0.45f, 0.40f, 1}, {0.62f, 0.58f, 0.52f, 1}},  // courtyard: grass, sandstone
    {{0.52f, 0.46f, 0.36f, 1}, {0.40f, 0.38f, 0.36f, 1}, {0.47f, 0.44f, 0.42f, 1}},  // ruins: dry earth, grey stone
    {{0.36f, 0.44f, 0.40f, 1}, {0.34f, 0.36f, 0.42f, 1}, {0.55f, 0.50f, 0.40f, 1}},  // crossroads: moss, slate
};

// The position is the centre of the box, so one standing on the ground needs a y of half its
// height, as a planter 1.2 high is placed at 0.6. Mesh and collider take the same size and must
// stay equal, or fighters would collide with something other than what they see.
Node* SolidBox(Node* parent, const std::string& name, const glm::vec3& at, const glm::vec3& size, glm::vec4 color,
               float yaw = 0.0f) {
  Node* n = Node::Create(name, parent);
  n->SetLocalPosition(at);
  n->SetLocalEulerAngles({0, yaw, 0});
  Material m;
  m.color = color;
  n->AddComponent<MeshRenderer>(Mesh::Box(size), m);
  n->AddComponent<BoxCollider>(size);
  return n;
}

// A point at (x, z) that faces the arena centre.
Node* PointFacingCentre(Node* parent, const std::string& name, float x, float z) {
  Node* n = Node::Create(name, parent);
  n->SetLocalPosition({x, 0, z});
  // The yaw points from (x, z) back to the origin: a point at (0, -10) gets 0 degrees, one at (10,
  // 0) gets -90.
  n->SetLocalEulerAngles({0, glm::degrees(std::atan2(-x, -z)), 0});
  return n;
}

void Obstacles(Node* arena, OnlineArena::Layout layout, float size, const Colors& c) {
  Node* group = Node::Create("Obstacles", arena);
  // Positions and most lengths are scaled, heights and wall thickness are not. In a 46 m duel
  // arena s is 0.575, so a planter drawn at 14 stands at 8.05 and is 2.875 wide, but still 1.2
  // high.
  const float s = size / 80.0f;  // the layouts are drawn for an 80 m arena
  switch (layout) {
    case OnlineArena::Layout::Courtyard: {
      // Four planters around an open centre, and a low ring of benches.
      const glm::vec2 at[] = {{-14, -14}, {14, -14}, {-14, 14}, {14, 14}};
      for (int i = 0; i < 4; ++i)
        SolidBox(group, "Planter" + std::to_string(i), {at[i].x * s, 0.6f, at[i].y * s}, {5 * s, 1.2f, 5 * s}, c.block);
      // Benches sit at 22.5, 67.5, 112.5 degrees and so on, which keeps the straight lines along
      // both axes open. Each is turned by its own angle, so its long side lies across the radius
      // and the eight form a ring.
      for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * i + 22.5f);
        SolidBox(group, "Bench" + std::to_string(i), {26 * s * std::sin(a), 0.4f, 26 * s * std::cos(a)},
                 {4 * s, 0.8f, 1.2f}, c.wall, 45.0f * i + 22.5f);
      }
      break;
    }
    case OnlineArena::Layout::Ruins: {
      // Broken walls at odd angles and fallen blocks.
      const glm::vec4 walls[] = {{-18, -6, 10, 30}, {16, 8, 12, -20},  {-4, 20, 9, 75},
                                 {6, -22, 11, 10},  {-26, 22, 7, -40}, {27, -20, 8, 60}};
      int i = 0;
      // An entry holds x, z, length and yaw in degrees. A height of 3.2 and a thickness of 1.2 are
      // shared by all the walls.
      for (const glm::vec4& w : walls)
        SolidBox(group, "Wall" + std::to_string(i++), {w.x * s, 1.6f, w.y * s}, {w.z * s, 3.2f, 1.2f}, c.wall, w.w);
      const glm::vec3 blocks[] = {{-8, 0.9f, 4}, {10, 0.7f, -6}, {0, 1.0f, -12}, {-20, 0.8f, -24}, {22, 0.9f, 22}};
      i = 0;
      // The y of an entry is half the block's height, so 0.9 gives a block 1.8 high resting on the
      // ground. The comma operator finishes the box before i steps, so name and yaw use the same
      // i: block 2 is turned 50 degrees.
      for (const glm::vec3& b : blocks)
        SolidBox(group, "Block" + std::to_string(i), {b.x * s, b.y, b.z * s}, {2.6f, 2 * b.y, 2.2f}, c.block,
                 25.0f * static_cast<float>(i)),
            ++i;
      break;
    }
    case OnlineArena::Layout::Crossroads: {
      // Four L-shaped blocks leave a cross of lanes and a square in the middle.
      const float d = 17 * s, l = 14 * s;
      // The signs qx and qz choose the quadrant. At 80 m each corner lies 17 from both axes and
      // its two arms run outward from 17 to 31; being 2 thick, they leave lanes 32 wide. The tags
      // come out as 00, 02, 20 and 22, which keeps the names distinct.
      for (int qx = -1; qx <= 1; qx += 2)
        for (int qz = -1; qz <= 1; qz += 2) {
          const std::string tag = std::to_string(qx + 1) + std::to_string(qz + 1);
          SolidBox(group, "BlockA" + tag, {qx * (d + l * 0.5f), 1.5f, qz * d}, {l, 3.0f, 2.0f}, c.block);
          SolidBox(group, "BlockB" + tag, {qx * d, 1.5f, qz * (d + l * 0.5f)}, {2.0f, 3.0f, l}, c.block);
        }
      SolidBox(group, "Monument", {0, 1.0f, 0}, {3, 2.0f, 3}, c.wall, 45.0f);
      break;
    }
  }
}

}  // namespace

// The shape of the tree depends on the mode: Deathmatch nests its points under one node per team,
// the others put them directly under the group. A mode name that matches none of the three tested
// here gets the IO layout.
Node* OnlineArena::BuildSpawnGroup(const std::string& mode, float size, Node* parent) {
  Node* group = Node::Create("SpawnGroup", parent);
  // For an 80 m arena this is 28.8, well inside the walls at 40.
  const float r = size * 0.36f;
  if (mode == "Solo Mode") {
    // In a 46 m arena the duellists stand 12.88 either side of the centre, almost 26 m apart and
    // facing each other.
    PointFacingCentre(group, "Duel0", 0, -size * 0.28f);
    PointFacingCentre(group, "Duel1", 0, size * 0.28f);
  } else if (mode == "Deathmatch Mode") {
    for (int team = 0; team < 2; ++team) {
      Node* side = Node::Create("Team" + std::to_string(team), group);
      const float z = (team == 0 ? -1.0f : 1.0f) * r;
      // The four x positions are -9, -3, 3 and 9, and do not scale with the arena. As each point
      // faces the centre, the outer ones are turned inwards.
      for (int i = 0; i < 4; ++i) PointFacingCentre(side, "Point" + std::to_string(i), (-9.0f + 6.0f * i), z);
    }
  } else if (mode == "Battle Royale Mode") {
    for (int i = 0; i < 8; ++i) {
      const float a = glm::radians(45.0f * i);
      PointFacingCentre(group, "Slot" + std::to_string(i), r * std::sin(a), r * std::cos(a));
    }
  } else {
    // IO: ten points, an outer ring and an inner one.
    for (int i = 0; i < 10; ++i) {
      // Even points go on the outer ring at 0, 72, 144, 216 and 288 degrees, odd ones on the inner
      // ring at 54, 126, 198, 270 and 342. At 80 m the radii are 28.8 and 15.84.
      const float a = glm::radians(36.0f * i + (i % 2 ? 18.0f : 0.0f));
      const float radius = i % 2 ? r * 0.55f : r;
      PointFacingCentre(group, "Point" + std::to_string(i), radius * std::sin(a), radius * std::cos(a));
    }
  }
  return group;
}

Node* OnlineArena::BuildArena(const std::string& mode, Layout layout, float size) {
  static const char* const kNames[] = {"Courtyard", "Ruins", "Crossroads"};
  Node* arena = Node::Create(std::string("Arena") + kNames[static_cast<int>(layout)]);
  arena->AddComponent<NavMeshSource>();
  const Colors& c = kLayoutColors[static_cast<int>(layout)];
  // Has to come before the ground, walls and obstacles, because the arena's children are looked up
  // by index and the spawn group is child 0.
  BuildSpawnGroup(mode, size, arena);
  const float half = size * 0.5f;
  // One metre thick and centred at -0.5, so its top is at y 0, the height of the spawn points.
  SolidBox(arena, "Ground", {0, -0.5f, 0}, {size, 1, size}, c.ground);
  Node* walls = Node::Create("Walls", arena);
  // The walls are centred on the edge, so half their thickness reaches inwards: the free floor of
  // an 80 m arena ends at 39.5.
  SolidBox(walls, "North", {0, 1.5f, half}, {size, 3, 1}, c.wall);
  SolidBox(walls, "South", {0, 1.5f, -half}, {size, 3, 1}, c.wall);
  SolidBox(walls, "East", {half, 1.5f, 0}, {1, 3, size}, c.wall);
  SolidBox(walls, "West", {-half, 1.5f, 0}, {1, 3, size}, c.wall);
  Obstacles(arena, layout, size, c);
  return arena;
}

namespace {

// Status and ping labels top left, the waiting box under them, a frame round the mini-map.
void BuildOnlineInterface(GameManager& gm, ConnectAndJoinRandom& matchmaking) {
  Node* canvas = ui::MakeCanvas("OnlineCanvas", 5);
  Node* status = ui::Rect("NetworkStatus", canvas, Anchor::TopLeft, {40, 30}, {900, 50});
  auto* show = status->AddComponent<ShowStatusNetwork>();
  show->statusNetworkText = ui::AddLabel(status, "", 34.0f, palette::kWhite, Label::Alignment::MiddleLeft, false);
  show->statusNetworkText->SetOutline({0, 0, 0, 0.8f}, 2.0f);
  Node* ping = ui::Rect("Ping", canvas, Anchor::TopLeft, {40, 80}, {400, 46});
  Label* pingLabel = ui::AddLabel(ping, "PING: 0", 30.0f, palette::kMuted, Label::Alignment::MiddleLeft, false);
  pingLabel->SetOutline({0, 0, 0, 0.8f}, 2.0f);
  ping->AddComponent<ShowPing>();

  // Below the status and ping, clear of the mode's board along the top and of the banner.
  Node* box = ui::Rect("WaitingBox", canvas, Anchor::TopLeft, {40, 230}, {500, 150});
  ui::AddPanel(box, palette::kPanel, true, 30.0f);
  ui::AddLabel(ui::Rect("Caption", box, Anchor::Top, {0, 12}, {480, 50}), "WAITING FOR PLAYERS", 36.0f,
               palette::kMuted);
  gm.timeSearchingText =
      ui::AddLabel(ui::Rect("Time", box, Anchor::Bottom, {0, -14}, {480, 76}), "00:00", 64.0f, palette::kGold);
  box->SetActive(false);

  // The mini-map of the local fighter draws in the top right corner (its camera follows the
  // same place); the frame runs round it.
  const float edge = HudLayout::kMiniMapFrame;
  // The frame is larger than the map by one edge on every side. Offsets count downwards from the
  // top, so (edge, -edge) shifts it right and up by one edge and leaves the map exactly in the
  // middle.
  const glm::vec2 outer = HudLayout::kMiniMapSize + glm::vec2(2 * edge);
  Node* frame = ui::Rect("MiniMapFrame", canvas, Anchor::TopRight, HudLayout::kMiniMapOffset + glm::vec2(edge, -edge),
                         outer);
  const glm::vec4 edgeColor{0.9f, 0.92f, 1.0f, 0.9f};
  ui::AddPanel(ui::Rect("Top", frame, Anchor::Top, {0, 0}, {outer.x, edge}), edgeColor, false);
  ui::AddPanel(ui::Rect("Bottom", frame, Anchor::Bottom, {0, 0}, {outer.x, edge}), edgeColor, false);
  ui::AddPanel(ui::Rect("Left", frame, Anchor::Left, {0, 0}, {edge, outer.y}), edgeColor, false);
  ui::AddPanel(ui::Rect("Right", frame, Anchor::Right, {0, 0}, {edge, outer.y}), edgeColor, false);

  // Above the match screens, below the fades.
  Node* top = ui::MakeCanvas("ConnectionCanvas", 60);
  Node* lost = ui::MakeModal("ConnectionLost", top, {1100, 560}, "NO CONNECTION");
  Node* window = lost->GetChild(0);
  matchmaking.lostConnectionText =
      ui::AddLabel(ui::Rect("Message", window, Anchor::Center, {0, -30}, {1000, 220}), "", 46.0f, palette::kWhite);
  Button* menu = ui::MakeButton("Menu", window, Anchor::Bottom, {0, -50}, {480, 130}, "MENU", palette::kAccent, 54.0f);
  // The listener holds a Ref instead of the plain reference, so a click after the component is
  // gone does nothing.
  Ref<ConnectAndJoinRandom> handle(&matchmaking);
  menu->onClick.AddListener([handle] {
    if (ConnectAndJoinRandom* m = handle.Get()) m->ButtonBackToMenu();
  });
  lost->SetActive(false);
  matchmaking.lostConnectionPanel = lost;

  // While a dropped connection is being taken back up, mid-screen.
  Node* notice = ui::Rect("Reconnecting", top, Anchor::Center, {0, -120}, {760, 130});
  ui::AddPanel(notice, palette::kPanel, true, 30.0f);
  Label* noticeText = ui::AddLabel(notice, "RECONNECTING...", 54.0f, palette::kGold);
  noticeText->SetOutline({0, 0, 0, 0.8f}, 2.0f);
  notice->SetActive(false);
  matchmaking.reconnectingNotice = notice;
}

}  // namespace

// Only the spawn list of the stored mode is filled. A stored name that equals none of the four in
// the table leaves all the lists empty, as the IO fallback of BuildSpawnGroup is not reached from
// here.
NetworkManager* OnlineArena::BuildOnlineWorld(GameManager& gm) {
  const std::string mode = Prefs::GetString(PrefsKeys::TypeGame);
  Node* manager = Node::Create("NetworkManager");
  manager->AddComponent<NetworkView>()->SetSceneViewId(NetworkManager::kSceneViewId);
  auto* nm = manager->AddComponent<NetworkManager>();
  // Both lists are filled in id order, so a character's id is also its index in them.
  for (int id = 0; id < 12; ++id) {
    nm->listPlayerGO.push_back(FighterTemplates::PlayerTemplate(id));
    nm->listAIGO.push_back(FighterTemplates::AITemplate(id));
  }
  // Two layouts per mode; the duel arenas are smaller.
  struct Pick {
    const char* mode;
    // Points at a list inside nm, so the assignment in the loop below fills the manager directly.
    std::vector<Ref<Node>>* list;
    Layout a, b;
    float size;
  };
  const Pick picks[] = {
      {"Solo Mode", &nm->listSoloSpawn, Layout::Courtyard, Layout::Ruins, kDuelSize},
      {"Deathmatch Mode", &nm->listDeathmatchSpawn, Layout::Ruins, Layout::Crossroads, kLargeSize},
      {"Battle Royale Mode", &nm->listBattleRoyaleSpawn, Layout::Crossroads, Layout::Courtyard, kLargeSize},
      {"IO Mode", &nm->listIOSpawn, Layout::Courtyard, Layout::Crossroads, kLargeSize},
  };
  for (const Pick& p : picks) {
    if (mode != p.mode) continue;
    *p.list = {BuildArena(mode, p.a, p.size), BuildArena(mode, p.b, p.size)};
  }
  Node* matchmaking = Node::Create("Matchmaking");
  auto* join = matchmaking->AddComponent<ConnectAndJoinRandom>();
  BuildOnlineInterface(gm, *join);
  return nm;
}

}  // namespace arena
