/*
 * Builds the whole offline playfield in code, as a tree of nodes with colliders, navigation
 * sources and simple shapes, and wires it to the match. BuildOfflineWorld drives it: it registers
 * the enemy templates if needed, builds the arena and the fighter's spawn point, then fills the
 * lists of the game manager and a new network manager. BuildArena calls one builder per kind of
 * object, and each hangs its result under the parent it is given. Nodes are addressed by child
 * index, so the order of creation in these builders is part of the data.
 */
#include "content/offline/OfflineArena.h"

#include <cmath>
#include <string>

#include "content/fighters/FighterTemplates.h"
#include "content/offline/EnemyAnimation.h"
#include "content/offline/EnemyTemplates.h"
#include "content/offline/OfflinePanel.h"
#include "content/offline/OfflineParts.h"
#include "fighters/OverheadFade.h"
#include "match/GameManager.h"
#include "match/offline/Cage.h"
#include "match/offline/Captive.h"
#include "match/offline/Portal.h"
#include "match/offline/ProtectObject.h"
#include "match/offline/SpawnZombie.h"
#include "match/offline/SupportProp.h"
#include "network/NetworkManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace arena {

namespace {

using Shape = OfflineParts::Shape;
using Row = OfflineParts::Row;

// --- tuning ---
constexpr glm::vec3 kProtectPositions[] = {{-13, 0, 6}, {13, 0, 6}, {0, 0, 14}, {-24, 0, 16}, {24, 0, 16}};
// Half the edge is 3.5 m. A besieger 6 m from the centre with an arm of 3 m reaches to 3 m, half a
// metre inside the volume; the housing alone, 1.5 m from centre to face, would be missed.
constexpr float kStrikeVolume = 7.0f;  // edge of a generator's strike volume
constexpr float kCaptiveRowZ = 8.0f;
constexpr glm::vec3 kHelicopterPosition{0, 0, -32};
constexpr glm::vec3 kHealthPackPositions[] = {{-30, 0, 0}, {30, 0, 0}, {0, 0, 30}};
constexpr glm::vec3 kAmmoPosition{8, 0, -24};
constexpr glm::vec3 kFighterSpawn{0, 0, -10};
constexpr glm::vec4 kGround{0.40f, 0.50f, 0.34f, 1};
constexpr glm::vec4 kWall{0.46f, 0.42f, 0.38f, 1};
constexpr glm::vec4 kRock{0.55f, 0.52f, 0.48f, 1};

// An objective's board stays readable across the arena: it fades only far off (it still
// never covers the fighter).
constexpr float kObjectiveBoardShown = 60.0f, kObjectiveBoardHidden = 80.0f;
// Does nothing when the board has no OverheadFade, so it must get the very node Display returns.
// The limits suit the arena's size: two points on the spawner circle are at most 54 m apart,
// inside the 60 m up to which a board is fully shown.
void ObjectiveBoard(Node* board) {
  if (auto* fade = board->GetComponent<OverheadFade>()) {
    fade->farShown = kObjectiveBoardShown;
    fade->farHidden = kObjectiveBoardHidden;
  }
}

Node* SolidBox(Node* parent, const std::string& name, const glm::vec3& at, const glm::vec3& size, glm::vec4 color) {
  Node* n = OfflineParts::Part(parent, name, Shape::Box, size, at, color);
  n->AddComponent<BoxCollider>(size);
  return n;
}

void AddAgent(Node* n, float radius) {
  auto* agent = n->AddComponent<NavMeshAgent>();
  agent->radius = radius;
  agent->speed = 0;
  agent->angularSpeed = 360;
}

// --- objects ---

Node* Generator(Node* group, int id) {
  Node* n = Node::Create("Generator" + std::to_string(id), group);
  n->SetPosition(kProtectPositions[id]);
  auto* p = n->AddComponent<ProtectObject>();
  p->id = id;
  // The volume that takes the strikes reaches out to where besiegers stand: they swing from
  // up to 6 m off the generator's centre with an arm of about 3 m.
  n->AddComponent<BoxCollider>(glm::vec3(kStrikeVolume, 3.0f, kStrikeVolume), glm::vec3(0, 1.5f, 0), true);
  ObjectiveBoard(OfflineParts::Display(n, 4.4f, {Row::Bar, Row::Label}, "",
                                       {{{0.3f, 0.85f, 0.4f, 1}, {0.05f, 0.05f, 0.05f, 0.8f}}}));
  // Keeps the walkable area off the generator while the navigation mesh is built.
  Node* blocker = Node::Create("BoxCollider", n);
  blocker->SetLocalPosition({0, 1.5f, 0});
  blocker->AddComponent<BoxCollider>(glm::vec3(3.0f));
  // The blocker goes when the match starts; the footprint stays for the mesh the level
  // layout builds again, and only while the generator is shown.
  auto* footprint = n->AddComponent<NavMeshSource>();
  // Only this box counts for the mesh, not the shapes of the children. Its centre and size repeat
  // those of the blocker above, so both builds of the mesh leave out the same 3 m square; change
  // the two together.
  footprint->includeChildren = false;
  footprint->useOwnBox = true;
  footprint->center = {0, 1.5f, 0};
  footprint->size = glm::vec3(3.0f);
  // Intact, Core and Wreck have to be the last three children, in this order, because they are
  // found by counting from the end; whatever the board adds stays in front of them.
  Node* intact = Node::Create("Intact", n);
  OfflineParts::Part(intact, "Housing", Shape::Box, {3.0f, 2.2f, 3.0f}, {0, 1.1f, 0}, {0.22f, 0.35f, 0.55f, 1});
  OfflineParts::Part(intact, "Vent", Shape::Box, {2.2f, 0.3f, 3.1f}, {0, 1.6f, 0}, {0.15f, 0.2f, 0.3f, 1});
  Node* core = Node::Create("Core", n);
  OfflineParts::Part(core, "Coil", Shape::Cylinder, {1.2f, 1.4f, 1.2f}, {0, 2.9f, 0}, {0.3f, 0.8f, 1.0f, 1}, {},
                     {0.2f, 0.6f, 1.0f});
  Node* wreck = Node::Create("Wreck", n);
  OfflineParts::Part(wreck, "Slab", Shape::Box, {3.2f, 0.6f, 3.0f}, {0, 0.3f, 0}, {0.12f, 0.12f, 0.13f, 1}, {0, 8, 4});
  OfflineParts::Part(wreck, "Shard", Shape::Box, {1.2f, 1.0f, 0.9f}, {0.6f, 0.9f, -0.4f}, {0.18f, 0.16f, 0.15f, 1},
                     {25, 30, 15});
  OfflineParts::Part(wreck, "Embers", Shape::Sphere, glm::vec3(0.6f), {-0.6f, 0.6f, 0.5f}, {1, 0.4f, 0.1f, 1}, {},
                     {1.0f, 0.3f, 0.0f});
  wreck->SetActive(false);
  return n;
}

Node* CaptiveAt(Node* group, int index) {
  // Six captives to a row, 6 m apart, with 5 m between the rows. Index 7 gives row 1 and column 1,
  // so x = -15 + 6 = -9 and z = 8 + 5 = 13.
  const int row = index / 6, column = index % 6;
  Node* n = Node::Create("Captive" + std::to_string(index), group);
  n->SetPosition({-15.0f + 6.0f * column, 0, kCaptiveRowZ + 5.0f * row});
  n->SetEulerAngles({0, 180, 0});
  n->AddComponent<Captive>();
  n->AddComponent<Animator>(EnemyAnimation::Captive());
  n->AddComponent<Rigidbody>()->SetKinematic(true);
  n->AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0, 0.9f, 0), true);
  AddAgent(n, 0.4f);
  HumanoidRig::Colors colors;
  static constexpr glm::vec4 kShirts[] = {{0.9f, 0.8f, 0.3f, 1}, {0.3f, 0.7f, 0.9f, 1}, {0.9f, 0.45f, 0.6f, 1}};
  colors.shirt = kShirts[index % 3];
  colors.pants = {0.35f, 0.32f, 0.3f, 1};
  // Body, Cage and Overhead are children 0, 1 and 2. The rig is built under Body, which keeps
  // these indices fixed however many parts it has.
  Node* body = Node::Create("Body", n);
  HumanoidRig::Build(body, HumanoidRig::Proportions::Human(), colors, OfflineParts::RigParts());
  Node* cage = Node::Create("Cage", n);
  cage->AddComponent<Cage>();
  cage->AddComponent<BoxCollider>(glm::vec3(1.8f, 2.4f, 1.8f), glm::vec3(0, 1.2f, 0));
  const glm::vec4 iron{0.25f, 0.25f, 0.28f, 1};
  OfflineParts::Part(cage, "Roof", Shape::Box, {1.9f, 0.12f, 1.9f}, {0, 2.4f, 0}, iron);
  OfflineParts::Part(cage, "Floor", Shape::Box, {1.9f, 0.1f, 1.9f}, {0, 0.05f, 0}, iron);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Skips the inner four cells of the 4 by 4 grid, leaving twelve bars round the edge. They
      // stand at -0.9, -0.3, 0.3 and 0.9, so the gaps are narrower than the captive's 0.8 m.
      if (i > 0 && i < 3 && j > 0 && j < 3) continue;
      OfflineParts::Part(cage, "Bar", Shape::Cylinder, {0.07f, 2.4f, 0.07f}, {-0.9f + 0.6f * i, 1.2f, -0.9f + 0.6f * j},
                         iron);
    }
  Node* overhead = Node::Create("Overhead", n);
  ObjectiveBoard(OfflineParts::Display(overhead, 2.9f, {Row::Label}, "HELP!"));
  return n;
}

ParticleSystem* Swirl(Node* n) {
  auto* ps = n->AddComponent<ParticleSystem>();
  ps->shape = ParticleSystem::Shape::Circle;
  ps->radius = 1.3f;
  ps->rateOverTime = 40;
  // Negative speeds pull the particles from the ring inward. The fastest and longest-lived travels
  // 0.8 x 1.4 = 1.12 m, less than the radius of 1.3 m, so none crosses the centre; with much more
  // speed or lifetime some would come out on the other side.
  ps->startSpeed = {-0.8f, -0.3f};
  ps->startLifetime = {0.8f, 1.4f};
  ps->startSize = {0.2f, 0.45f};
  ps->startColor = {0.7f, 0.2f, 1.0f, 1};
  ps->startColorAlt = {0.3f, 0.9f, 0.6f, 1};
  ps->sizeOverLifetime = {{0, 1}, {1, 0}};
  return ps;
}

Node* PortalAt(Node* spawner) {
  Node* n = Node::Create("Portal", spawner);
  n->SetTag("Portal");
  n->AddComponent<Portal>();
  n->AddComponent<BoxCollider>(glm::vec3(3.4f, 4.0f, 1.6f), glm::vec3(0, 2.0f, 0), true);
  ObjectiveBoard(OfflineParts::Display(n, 5.6f, {Row::Bar, Row::Label, Row::Bar}, "",
                                       {OfflineParts::BarStyle{{0.75f, 0.3f, 1.0f, 1}, {0.05f, 0.05f, 0.05f, 0.8f}},
                                        OfflineParts::BarStyle{{1.0f, 0.75f, 0.2f, 1}, {0.05f, 0.05f, 0.05f, 0.8f}}}));
  const glm::vec4 stone{0.35f, 0.3f, 0.38f, 1};
  // The pillars leave an opening from -1.3 to 1.3, which matches the swirl's radius of 1.3 m; the
  // gate disc, 2.8 m wide, runs 0.1 m into each pillar, so no gap shows at its sides.
  Node* frame = Node::Create("Frame", n);
  OfflineParts::Part(frame, "PillarL", Shape::Box, {0.6f, 4.2f, 0.8f}, {-1.6f, 2.1f, 0}, stone);
  OfflineParts::Part(frame, "PillarR", Shape::Box, {0.6f, 4.2f, 0.8f}, {1.6f, 2.1f, 0}, stone);
  OfflineParts::Part(frame, "Lintel", Shape::Box, {3.9f, 0.6f, 0.9f}, {0, 4.3f, 0}, stone);
  Node* swirl = Node::Create("Swirl", n);
  swirl->SetLocalPosition({0, 2.0f, 0});
  swirl->SetLocalEulerAngles({90, 0, 0});
  Swirl(swirl);
  // The last child: the glowing gate, put out when the portal falls.
  Node* gate = OfflineParts::Part(n, "Gate", Shape::Cylinder, {2.8f, 0.15f, 2.8f}, {0, 2.0f, 0},
                                  {0.6f, 0.2f, 0.9f, 0.75f}, {90, 0, 0}, {0.5f, 0.1f, 0.9f});
  (void)gate;
  return n;
}

Node* Spawner(Node* group, int k) {
  // Seven equal steps of about 51.4 degrees, shifted by 10. For k = 0 the angle is 10 degrees,
  // which puts the spawner at x = 4.7, z = 26.6 with a yaw of 190 degrees. The divisor 7 has to
  // match the loop in BuildArena, or the ring becomes uneven.
  const float a = glm::radians(360.0f / 7.0f * static_cast<float>(k) + 10.0f);
  const glm::vec3 at{OfflineArena::kSpawnerRadius * std::sin(a), 0, OfflineArena::kSpawnerRadius * std::cos(a)};
  Node* n = Node::Create("Spawner" + std::to_string(k), group);
  n->SetPosition(at);
  n->SetEulerAngles({0, glm::degrees(a) + 180.0f, 0});  // faces the centre
  n->AddComponent<SpawnZombie>();
  // The pit hangs under Display rather than under the spawner, so it is shown and hidden with the
  // progress bar and the portal stays child 1.
  Node* display = Node::Create("Display", n);
  OfflineParts::Part(display, "Pit", Shape::Cylinder, {3.0f, 0.05f, 3.0f}, {0, 0.03f, 0}, {0.15f, 0.1f, 0.08f, 1}, {},
                     {0.25f, 0.05f, 0.0f});
  ObjectiveBoard(
      OfflineParts::Display(display, 3.0f, {Row::Bar}, "", {{{0.95f, 0.5f, 0.15f, 1}, {0.05f, 0.05f, 0.05f, 0.8f}}}));
  PortalAt(n);
  Node* point = Node::Create("Point", n);
  // Local +z points to the centre after the turn above, so the point lies 24.5 m from it, clear of
  // the portal's volume, which reaches only 0.8 m forward.
  point->SetLocalPosition({0, 0, 2.5f});
  return n;
}

Node* Helicopter(Node* arena) {
  Node* n = Node::Create("Helicopter", arena);
  n->SetTag("Helicopter");
  n->SetPosition(kHelicopterPosition);
  // The zone covers the pad, with z from -36.5 to -27.5. The craft stands 7.5 m behind the pad's
  // centre with its nose at z = -37, outside the zone.
  n->AddComponent<BoxCollider>(glm::vec3(9.0f, 4.0f, 9.0f), glm::vec3(0, 2.0f, 0), true);
  OfflineParts::Part(n, "Pad", Shape::Cylinder, {9.0f, 0.06f, 9.0f}, {0, 0.04f, 0}, {0.25f, 0.27f, 0.3f, 1});
  OfflineParts::Part(n, "MarkH1", Shape::Box, {0.5f, 0.08f, 3.2f}, {-1.0f, 0.06f, 0}, {1, 1, 1, 1});
  OfflineParts::Part(n, "MarkH2", Shape::Box, {0.5f, 0.08f, 3.2f}, {1.0f, 0.06f, 0}, {1, 1, 1, 1});
  OfflineParts::Part(n, "MarkH3", Shape::Box, {2.0f, 0.08f, 0.5f}, {0, 0.06f, 0}, {1, 1, 1, 1});
  Node* craft = Node::Create("Craft", n);
  craft->SetLocalPosition({0, 0, -7.5f});
  const glm::vec4 hull{0.2f, 0.35f, 0.2f, 1};
  OfflineParts::Part(craft, "Cabin", Shape::Capsule, {2.4f, 5.0f, 2.4f}, {0, 1.6f, 0}, hull, {90, 0, 0});
  OfflineParts::Part(craft, "Tail", Shape::Box, {0.5f, 0.6f, 4.5f}, {0, 2.0f, -4.2f}, hull);
  OfflineParts::Part(craft, "Window", Shape::Box, {1.8f, 0.9f, 0.3f}, {0, 2.1f, 2.25f}, {0.5f, 0.8f, 1.0f, 1}, {},
                     {0.1f, 0.2f, 0.3f});
  OfflineParts::Part(craft, "Mast", Shape::Cylinder, {0.2f, 0.7f, 0.2f}, {0, 3.1f, 0}, {0.2f, 0.2f, 0.2f, 1});
  OfflineParts::Part(craft, "RotorA", Shape::Box, {9.0f, 0.08f, 0.4f}, {0, 3.45f, 0}, {0.1f, 0.1f, 0.1f, 1},
                     {0, 20, 0});
  OfflineParts::Part(craft, "RotorB", Shape::Box, {9.0f, 0.08f, 0.4f}, {0, 3.45f, 0}, {0.1f, 0.1f, 0.1f, 1},
                     {0, 110, 0});
  OfflineParts::Part(craft, "SkidL", Shape::Box, {0.15f, 0.15f, 4.0f}, {-1.1f, 0.1f, 0}, {0.15f, 0.15f, 0.15f, 1});
  OfflineParts::Part(craft, "SkidR", Shape::Box, {0.15f, 0.15f, 4.0f}, {1.1f, 0.1f, 0}, {0.15f, 0.15f, 0.15f, 1});
  return n;
}

Node* Prop(Node* group, const std::string& name, SupportProp::Type type, const glm::vec3& at) {
  Node* n = Node::Create(name, group);
  n->SetPosition(at);
  n->AddComponent<SupportProp>()->type = type;
  n->AddComponent<Rigidbody>()->SetKinematic(true);
  Node* volume = Node::Create("Volume", n);
  // The sphere's centre is 0.6 m up, so at floor level it reaches about 1.15 m out, not the full
  // 1.3 m.
  volume->AddComponent<SphereCollider>(1.3f, glm::vec3(0, 0.6f, 0), true);
  Node* model = Node::Create("Model", n);
  if (type == SupportProp::Type::HP) {
    OfflineParts::Part(model, "Kit", Shape::Box, {1.0f, 0.7f, 0.7f}, {0, 0.45f, 0}, {0.95f, 0.95f, 0.95f, 1});
    // The cross stands 2 cm proud of both faces of the kit: level with one, it would flicker.
    OfflineParts::Part(model, "CrossA", Shape::Box, {0.6f, 0.18f, 0.74f}, {0, 0.45f, 0}, {0.9f, 0.1f, 0.1f, 1}, {},
                       {0.5f, 0.0f, 0.0f});
    OfflineParts::Part(model, "CrossB", Shape::Box, {0.18f, 0.5f, 0.74f}, {0, 0.45f, 0}, {0.9f, 0.1f, 0.1f, 1}, {},
                       {0.5f, 0.0f, 0.0f});
  } else {
    OfflineParts::Part(model, "Crate", Shape::Box, {1.2f, 0.8f, 0.8f}, {0, 0.4f, 0}, {0.35f, 0.4f, 0.2f, 1});
    OfflineParts::Part(model, "Band", Shape::Box, {1.22f, 0.15f, 0.82f}, {0, 0.55f, 0}, {0.85f, 0.7f, 0.2f, 1});
  }
  ObjectiveBoard(
      OfflineParts::Display(n, 1.8f, {Row::Bar}, "", {{{0.3f, 0.9f, 0.4f, 1}, {0.05f, 0.05f, 0.05f, 0.8f}}}, 0.0009f));
  return n;
}

void StaticGeometry(Node* arena) {
  // The ground's centre lies half its thickness down, so its top is at y = 0, the level the other
  // builders count from. Walls are centred on the edge at 42 m, which puts their inner faces at
  // 41.5 m.
  const float half = OfflineArena::kSize * 0.5f;
  SolidBox(arena, "Ground", {0, -0.5f, 0}, {OfflineArena::kSize, 1, OfflineArena::kSize}, kGround);
  Node* walls = Node::Create("Walls", arena);
  SolidBox(walls, "North", {0, 1.5f, half}, {OfflineArena::kSize, 3, 1}, kWall);
  SolidBox(walls, "South", {0, 1.5f, -half}, {OfflineArena::kSize, 3, 1}, kWall);
  SolidBox(walls, "East", {half, 1.5f, 0}, {1, 3, OfflineArena::kSize}, kWall);
  SolidBox(walls, "West", {-half, 1.5f, 0}, {1, 3, OfflineArena::kSize}, kWall);
  Node* rocks = Node::Create("Rocks", arena);
  const glm::vec3 rockAt[] = {{-7, 0.9f, -2}, {8, 0.7f, -3}, {-28, 1.0f, -20}, {28, 1.1f, -18}, {-14, 0.8f, -16}};
  for (int i = 0; i < 5; ++i) {
    // The height is twice the centre's y, so each rock rests on the floor: rock 0 has its centre
    // at 0.9 and is 1.8 m high.
    const glm::vec3 size{2.2f + 0.3f * i, 2 * rockAt[i].y, 1.8f + 0.2f * i};
    SolidBox(rocks, "Rock" + std::to_string(i), rockAt[i], size, kRock)->SetLocalEulerAngles({0, 25.0f * i, 0});
  }
}

}  // namespace

Node* OfflineArena::BuildArena() {
  Node* arena = Node::Create("OfflineArena");
  arena->AddComponent<NavMeshSource>();
  Node* protect = Node::Create("ProtectGroup", arena);
  for (int i = 0; i < 5; ++i) Generator(protect, i);
  Node* captives = Node::Create("CaptiveGroup", arena);
  for (int i = 0; i < 12; ++i) CaptiveAt(captives, i);
  Node* spawners = Node::Create("SpawnerGroup", arena);
  for (int k = 0; k < 7; ++k) Spawner(spawners, k);
  // StaticGeometry adds exactly three children to the arena; walls and rocks go under nodes of
  // their own, so Helicopter remains child 6 however many there are.
  StaticGeometry(arena);                              // 3 Ground, 4 Walls, 5 Rocks
  Helicopter(arena);                                  // 6
  Node* props = Node::Create("SupportProps", arena);  // 7
  for (int i = 0; i < kHealthPacks; ++i)
    Prop(props, "HealthPack" + std::to_string(i), SupportProp::Type::HP, kHealthPackPositions[i]);
  Prop(props, "AmmoCrate", SupportProp::Type::Ammo, kAmmoPosition);
  return arena;
}

Node* OfflineArena::BuildSpawnGroup() {
  Node* spawns = Node::Create("OfflineSpawn");
  Node* group = Node::Create("Group", spawns);
  Node::Create("Point", group)->SetPosition(kFighterSpawn);
  return spawns;
}

NetworkManager* OfflineArena::BuildOfflineWorld(GameManager& gm) {
  // Zombie stands for the whole set: when it is registered, the others are taken to be as well.
  // The rest has no such guard, so a second call builds a second arena, panel and manager.
  if (!Scene::HasTemplate("Zombie")) EnemyTemplates::Register();
  Node* arena = BuildArena();
  Node* spawns = BuildSpawnGroup();
  gm.listMap = {arena};
  gm.offlineUI = OfflinePanel::Build();
  gm.listBoss = EnemyTemplates::BossTemplates();
  Node* manager = Node::Create("NetworkManager");
  auto* nm = manager->AddComponent<NetworkManager>();
  nm->listOfflineSpawn = {spawns};
  for (int id = 0; id < 12; ++id) nm->listPlayerGO.push_back(FighterTemplates::PlayerTemplate(id));
  return nm;
}

}  // namespace arena
