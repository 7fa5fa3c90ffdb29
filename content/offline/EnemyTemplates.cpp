/*
 * Builds the node trees of the offline enemies: one zombie, seven bosses and the separate strike
 * object of Boss5. Register hands the scene a factory for each name, and each enemy factory puts
 * Enemy and Animator on a root, adds the shared parts, then a skill slot, then the overhead
 * display. That order fixes the child indices: shadow 0, body 1, attack box 2, hit position 3 and
 * the skill slot 4. The bosses differ through a table of designs, whose type also picks the skill
 * objects.
 */
#include "content/offline/EnemyTemplates.h"

#include "content/offline/EnemyAnimation.h"
#include "content/offline/OfflineParts.h"
#include "content/offline/SkillStrike.h"
#include "content/offline/ZombieLook.h"
#include "fighters/Skill.h"
#include "fighters/SoundCues.h"
#include "match/offline/Enemy.h"
#include "match/offline/EnemyMeshCollider.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace arena {

namespace {

using Shape = OfflineParts::Shape;
using Row = OfflineParts::Row;

// One row of the boss table: the look of a boss plus the few switches by which its set-up differs
// from the others.
struct BossDesign {
  const char* name;
  Enemy::Type type;
  HumanoidRig::Proportions body;
  HumanoidRig::Colors colors;
  // When set, BuildBoss puts the enemy in Status::Skill with its skill latches armed.
  bool startsInSkill;
  bool sprints;
  // Picks the controller whose "Skill" parameter leads to "Attack03" instead of "Attack02".
  bool castsAsAttack03;
};

// Starts from the common boss proportions and replaces only scale and bulk, so other changes to
// that base reach all seven bosses.
HumanoidRig::Proportions Bulky(float scale, float bulk) {
  auto p = HumanoidRig::Proportions::Boss();
  p.scale = scale;
  p.bulk = bulk;
  return p;
}

// Hair and boots are darker shades of shirt and pants. The multiplication also scales alpha, so it
// is put back to 1 each time; a shirt red of 0.35 gives a hair red of 0.21.
HumanoidRig::Colors Palette(glm::vec4 skin, glm::vec4 shirt, glm::vec4 pants, glm::vec4 accent, glm::vec4 eyes) {
  HumanoidRig::Colors c;
  c.skin = skin, c.shirt = shirt, c.pants = pants, c.accent = accent, c.eyes = eyes;
  c.hair = shirt * 0.6f;
  c.hair.a = 1;
  c.boots = pants * 0.7f;
  c.boots.a = 1;
  c.shoulderPads = true;
  return c;
}

// Takes a kind from 1 to 7 and does not check it. The rows must stay in kind order, since kind 1
// reads row 0. The table is static, so the returned reference stays valid.
const BossDesign& Design(int kind) {
  static const BossDesign designs[] = {
      {"Wraith", Enemy::Type::Boss1, Bulky(1.5f, 0.9f),
       Palette({0.55f, 0.45f, 0.70f, 1}, {0.30f, 0.12f, 0.45f, 1}, {0.15f, 0.06f, 0.22f, 1}, {0.8f, 0.5f, 1, 1},
               {1, 0.3f, 1, 1}),
       true, false, false},
      {"Golem", Enemy::Type::Boss2, Bulky(1.9f, 1.6f),
       Palette({0.55f, 0.55f, 0.52f, 1}, {0.38f, 0.38f, 0.36f, 1}, {0.28f, 0.27f, 0.25f, 1}, {0.65f, 0.5f, 0.3f, 1},
               {1, 0.7f, 0.2f, 1}),
       false, false, false},
      {"Brute", Enemy::Type::Boss3, Bulky(1.7f, 1.3f),
       Palette({0.75f, 0.35f, 0.30f, 1}, {0.55f, 0.10f, 0.08f, 1}, {0.20f, 0.08f, 0.06f, 1}, {0.9f, 0.8f, 0.2f, 1},
               {1, 1, 0.3f, 1}),
       true, false, false},
      {"Inferno", Enemy::Type::Boss4, Bulky(1.6f, 1.2f),
       Palette({0.85f, 0.45f, 0.15f, 1}, {0.35f, 0.12f, 0.05f, 1}, {0.18f, 0.08f, 0.05f, 1}, {1, 0.55f, 0.1f, 1},
               {1, 0.9f, 0.2f, 1}),
       true, false, false},
      {"FrostMage", Enemy::Type::Boss5, Bulky(1.55f, 1.0f),
       Palette({0.65f, 0.80f, 0.95f, 1}, {0.12f, 0.30f, 0.65f, 1}, {0.08f, 0.15f, 0.35f, 1}, {0.8f, 0.95f, 1, 1},
               {0.3f, 0.9f, 1, 1}),
       true, false, true},
      {"Plague", Enemy::Type::Boss6, Bulky(1.6f, 1.4f),
       Palette({0.50f, 0.70f, 0.25f, 1}, {0.20f, 0.35f, 0.10f, 1}, {0.12f, 0.18f, 0.06f, 1}, {0.7f, 1, 0.2f, 1},
               {0.8f, 1, 0.1f, 1}),
       true, false, false},
      {"Stalker", Enemy::Type::Boss7, Bulky(1.45f, 0.85f),
       Palette({0.30f, 0.28f, 0.26f, 1}, {0.08f, 0.08f, 0.08f, 1}, {0.05f, 0.05f, 0.05f, 1}, {1, 0.85f, 0.1f, 1},
               {1, 0.9f, 0.0f, 1}),
       false, true, false},
  };
  return designs[kind - 1];
}

void AddAgent(Node* root) {
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->radius = EnemyTemplates::kAgentRadius;
  agent->height = EnemyTemplates::kAgentHeight;
  agent->angularSpeed = EnemyTemplates::kAgentAngularSpeed;
  agent->avoidanceQuality = EnemyTemplates::kAgentAvoidanceQuality;
  // The agent starts at rest and does not travel until its speed is raised.
  agent->speed = 0;
}

// Enemies strike the fighter and its objectives, never each other: their bodies and volumes
// share one collision group, so a crowd piled on the fighter makes no pairs among itself.
constexpr int kEnemyCollisionGroup = -1;

// The parts every enemy shares; returns the body (child 1).
Node* BuildCommon(Node* root, const HumanoidRig::Proportions& body, const HumanoidRig::Colors& colors, float reach) {
  auto* rb = root->AddComponent<Rigidbody>();
  // A kinematic body is not pushed by forces or contacts, which leaves the root's movement to the
  // agent.
  rb->SetKinematic(true);
  rb->collisionGroup = kEnemyCollisionGroup;
  AddAgent(root);
  const float height = HumanoidRig::Height(body);
  // Body radius in world units. Bulk widens it only above 1.25, where bulk * 0.8 passes 1: the
  // Golem gets 0.45 * 1.9 * 1.28, about 1.09, while the Wraith with bulk 0.9 stays at 0.45 * 1.5 =
  // 0.675.
  const float girth = 0.45f * body.scale * std::max(1.0f, body.bulk * 0.8f);

  // The shadow has to be created first, because the body is expected as child 1.
  OfflineParts::Part(root, "Shadow", Shape::Cylinder, {girth * 3.0f, 0.02f, girth * 3.0f}, {0, 0.02f, 0},
                     {0, 0, 0, 0.35f});
  Node* model = Node::Create("Body", root);
  model->SetTag("Enemy");
  HumanoidRig::Build(model, body, colors, OfflineParts::RigParts());
  // The capsule is centred at half height, so it stands on the root's origin instead of being sunk
  // halfway below it.
  model->AddComponent<CapsuleCollider>(girth, height, glm::vec3(0, height * 0.5f, 0), true);
  model->AddComponent<EnemyMeshCollider>();

  // The CloseAttackBox handler finds this node by its name, so the two must be renamed together.
  Node* box = Node::Create("AttackBox", root);
  box->SetTag("AttackBox");
  // With its centre at half the reach, the box runs forward from the root's origin to exactly
  // reach; a reach of 2 covers z from 0 to 2.
  auto* volume = box->AddComponent<BoxCollider>(glm::vec3(girth * 2.5f, height * 0.6f, reach),
                                                glm::vec3(0, height * 0.5f, reach * 0.5f), true);
  // Starts closed, so that merely touching an enemy is no strike; it has to be enabled for a
  // swing.
  volume->SetEnabled(false);
  // Sits on the front of the body at 60% of its height, one body radius ahead of the centre line.
  Node::Create("PositionHit", root)->SetLocalPosition({0, height * 0.6f, girth});
  return model;
}

// An enemy's bones carry no gameplay (its strikes are volumes on its root), so a far or
// unseen one is posed less often.
void PoseByScreenSize(Animator& animator, float height) {
  animator.culling = Animator::Culling::ByScreenSize;
  // Centre and radius of half the height make a sphere that touches both the feet and the top of
  // the head.
  animator.cullingCentre = {0.0f, height * 0.5f, 0.0f};
  animator.cullingRadius = height * 0.5f;
}

// Hangs a name and two bars, one red and one blue, 0.45 above the head. The styles are listed one
// for each Bar row, so a further bar needs a further style.
void AddDisplay(Node* root, const std::string& name, float height) {
  OfflineParts::Display(root, height + 0.45f, {Row::Label, Row::Bar, Row::Bar}, name,
                        {OfflineParts::BarStyle{{0.9f, 0.15f, 0.12f, 1}, {0.05f, 0.05f, 0.05f, 0.8f}},
                         OfflineParts::BarStyle{{0.25f, 0.6f, 1.0f, 1}, {0.05f, 0.05f, 0.05f, 0.8f}}});
}

// An "AttackBox" box volume on node, closed or open.
BoxCollider* StrikeVolume(Node* node, const glm::vec3& size, const glm::vec3& center, bool open) {
  node->SetTag("AttackBox");
  auto* v = node->AddComponent<BoxCollider>(size, center, true);
  v->SetEnabled(open);
  return v;
}

// A one-shot flame effect: it does not loop or start by itself, and with a zero rate its particles
// come from the burst entry alone. Each particle shrinks to a fifth of its size over its life.
ParticleSystem* Flames(Node* node, glm::vec4 color, float radius, int burst) {
  auto* ps = node->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->looping = false;
  ps->duration = 1.2f;
  ps->shape = ParticleSystem::Shape::Circle;
  ps->radius = radius;
  ps->startSpeed = {4, 9};
  ps->startLifetime = {0.5f, 1.1f};
  ps->startSize = {0.4f, 0.9f};
  ps->startColor = color;
  ps->startColorAlt = glm::vec4(1, 0.9f, 0.4f, 1);
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, burst, 3, 0.25f}};
  ps->sizeOverLifetime = {{0, 1}, {1, 0.2f}};
  return ps;
}

// Child 4 and the other skill objects of each kind.
void BuildSkillObjects(Node* root, const BossDesign& d, Enemy* enemy, float height) {
  const float s = d.body.scale;
  // The first node each case adds to the root becomes child 4: "SkillEffect" for Boss1, Boss3 and
  // Boss4, "Ornament" for the others. Effects start inactive, so a skill shows nothing until its
  // node is activated.
  switch (d.type) {
    case Enemy::Type::Boss1: {  // teleport flash around the boss
      Node* fx = OfflineParts::Part(root, "SkillEffect", Shape::Sphere, glm::vec3(3.2f * s), {0, height * 0.5f, 0},
                                    {0.7f, 0.3f, 1.0f, 0.35f}, {}, {0.6f, 0.2f, 1.0f});
      // This volume is open from the start, so activating the node is enough to make it count.
      // Those of Boss3, Boss4 and Boss6 start closed and need enabling as well.
      StrikeVolume(fx, glm::vec3(2.4f * s, height, 2.4f * s), {0, 0, 0}, true);
      fx->SetActive(false);
      break;
    }
    case Enemy::Type::Boss3: {  // a charged blade swept in front
      Node* fx = OfflineParts::Part(root, "SkillEffect", Shape::Box, {4.0f * s, 0.25f, 2.2f * s},
                                    {0, height * 0.35f, 2.2f * s}, {1.0f, 0.3f, 0.1f, 0.6f}, {}, {1.2f, 0.3f, 0.0f});
      StrikeVolume(fx, {4.0f * s, height, 2.4f * s}, {0, 0, 0}, false);
      fx->SetActive(false);
      break;
    }
    case Enemy::Type::Boss4: {  // a ring of fire bursting out
      Node* fx = Node::Create("SkillEffect", root);
      fx->AddComponent<SkillStrike>()->boss = enemy;
      Node* burst = Node::Create("Burst", fx);
      burst->SetLocalPosition({0, 0.3f, 0});
      Flames(burst, {1, 0.45f, 0.05f, 1}, 1.0f, 60);
      // The three rings are turned by 0, 120 and 240 degrees and widen from radius 2 to 3 to 4.
      for (int i = 0; i < 3; ++i) {
        Node* ring = Node::Create("Flame" + std::to_string(i), burst);
        ring->SetLocalEulerAngles({0, 120.0f * static_cast<float>(i), 0});
        Flames(ring, {1, 0.2f, 0.02f, 1}, 2.0f + static_cast<float>(i), 30);
      }
      OfflineParts::Part(burst, "Glow", Shape::Cylinder, {8.0f, 0.05f, 8.0f}, {0, 0, 0}, {1, 0.4f, 0.05f, 0.35f}, {},
                         {1.0f, 0.3f, 0.0f});
      // Raised by half its height, the box spans 0 to 2 above the burst node instead of reaching
      // below it.
      StrikeVolume(burst, {8.0f, 2.0f, 8.0f}, {0, 1.0f, 0}, false);
      fx->SetActive(false);
      break;
    }
    case Enemy::Type::Boss6: {  // a toxic pool that pulses
      OfflineParts::Part(root, "Ornament", Shape::Sphere, glm::vec3(0.5f * s), {0, height + 0.2f, 0},
                         {0.6f, 1, 0.2f, 1}, {}, {0.4f, 0.9f, 0.1f});
      // The ornament already holds slot 4, so the zone lands at child 5. The enemy reaches it
      // through skillBoss6, and the zone's Skill points back at the boss.
      Node* zone = OfflineParts::Part(root, "ToxicZone", Shape::Cylinder, {10.0f, 0.06f, 10.0f}, {0, 0.05f, 0},
                                      {0.4f, 0.9f, 0.1f, 0.4f}, {}, {0.3f, 0.8f, 0.0f});
      StrikeVolume(zone, {9.0f, 2.0f, 9.0f}, {0, 1.0f, 0}, false);
      zone->AddComponent<Skill>()->boss = enemy;
      zone->SetActive(false);
      enemy->skillBoss6 = zone;
      break;
    }
    default: {  // Boss2, Boss5, Boss7: an ornament (horns, staff crystal, blades)
      const glm::vec4 tint = d.colors.accent;
      Node* o = Node::Create("Ornament", root);
      if (d.type == Enemy::Type::Boss5) {
        OfflineParts::Part(o, "Staff", Shape::Cylinder, {0.12f, 2.6f * s, 0.12f}, {0.9f * s, 1.3f * s, 0.3f},
                           {0.5f, 0.35f, 0.2f, 1});
        OfflineParts::Part(o, "Crystal", Shape::Sphere, glm::vec3(0.45f), {0.9f * s, 2.7f * s, 0.3f}, tint, {},
                           {0.3f, 0.8f, 1.0f});
      } else {
        // A mirrored pair: the horn at negative x is rolled by 20 degrees and the one at positive
        // x by -20.
        for (float x : {-0.25f, 0.25f})
          OfflineParts::Part(o, "Horn", Shape::Cone, {0.18f * s, 0.6f * s, 0.18f * s}, {x * s, height + 0.1f, 0}, tint,
                             {0, 0, x > 0 ? -20.0f : 20.0f});
      }
      break;
    }
  }
}

// Built as a root of its own, not under the boss, which knows it only by the template name
// kSkillBoss5. No boss is set on its components here, unlike the skill objects of Boss4 and Boss6.
Node* SkillBoss5() {
  Node* root = Node::Create("SkillBoss5");
  auto* strike = root->AddComponent<SkillStrike>();
  OfflineParts::Part(root, "Marker", Shape::Cylinder, {6.0f, 0.04f, 6.0f}, {0, 0.04f, 0}, {0.3f, 0.8f, 1, 0.45f}, {},
                     {0.2f, 0.6f, 1.0f});
  Node* shards = Node::Create("Shards", root);
  for (int i = 0; i < 6; ++i) {
    // Six shards 60 degrees apart on a circle of radius 2: shard 0 stands at x 0, z 2 and shard 1
    // at about x 1.73, z 1.
    const float a = glm::radians(60.0f * static_cast<float>(i));
    OfflineParts::Part(shards, "Shard", Shape::Cone, {0.5f, 1.6f, 0.5f}, {2.0f * std::sin(a), 0.8f, 2.0f * std::cos(a)},
                       {0.7f, 0.95f, 1, 0.9f}, {}, {0.3f, 0.7f, 1.0f});
  }
  Node* zone = Node::Create("Zone", root);  // the last child: the damage sphere
  zone->SetTag("AttackBox");
  // The radius of 3 is half the marker's size of 6.0; change them together to keep the drawn disc
  // and the damage area in step.
  zone->AddComponent<SphereCollider>(3.0f, glm::vec3(0, 0.5f, 0), true);
  // The strike sits on the root and the Skill on the zone, so the link can be set only once the
  // zone exists.
  strike->skill = zone->AddComponent<Skill>();
  return root;
}

}  // namespace

Node* EnemyTemplates::BuildZombie() {
  Node* root = Node::Create("Zombie");
  Enemy* enemy = root->AddComponent<Enemy>();
  enemy->type = Enemy::Type::Zombie;
  // The same reach sizes the attack box below, so the distance at which a zombie attacks and the
  // depth of its strike stay equal.
  enemy->distanceAttack = kZombieReach;
  auto* animator = root->AddComponent<Animator>(EnemyAnimation::Zombie());
  HumanoidRig::Colors colors;
  colors.hair = {0.15f, 0.15f, 0.12f, 1};
  colors.eyes = {0.9f, 0.85f, 0.2f, 1};
  colors.accent = {0.25f, 0.2f, 0.15f, 1};
  const auto body = HumanoidRig::Proportions::Zombie();
  BuildCommon(root, body, colors, kZombieReach);
  PoseByScreenSize(*animator, HumanoidRig::Height(body));
  // An empty node keeps index 4 filled as it is for bosses. It must come after the four common
  // children and before the display, which would otherwise take that place.
  Node::Create("Slot4", root);  // zombies have no skill effect
  AddDisplay(root, "ZOMBIE", HumanoidRig::Height(body));
  root->AddComponent<ZombieLook>();
  EnemyAnimation::BindHandlers(*animator, *enemy);
  root->AddComponent<SoundCues>()->voice = SoundCues::Voice::Zombie;
  return root;
}

Node* EnemyTemplates::BuildBoss(int kind) {
  const BossDesign& d = Design(kind);
  Node* root = Node::Create(d.name);
  Enemy* enemy = root->AddComponent<Enemy>();
  enemy->type = d.type;
  // Reach grows with body size, and kBossReach holds for a scale of 1.6. The Golem at 1.9 gets
  // about 1.19 times as much, the Stalker at 1.45 about 0.91 times.
  enemy->distanceAttack = kBossReach * d.body.scale / 1.6f;
  enemy->isActiveRun = d.sprints;
  // The Golem and the Stalker skip this and keep the status that Enemy starts with.
  if (d.startsInSkill) {
    // The skill opens the fight; its one-shot latches start armed.
    enemy->status = Enemy::Status::Skill;
    enemy->onceTimeSkill = enemy->onceTimeSkillAnimation = true;
  }
  // Only the name is stored, so it must match the one under which Register adds the strike object.
  if (d.type == Enemy::Type::Boss5) enemy->skillBoss5 = kSkillBoss5;
  auto* animator = root->AddComponent<Animator>(EnemyAnimation::Boss(d.castsAsAttack03));
  BuildCommon(root, d.body, d.colors, enemy->distanceAttack);
  const float height = HumanoidRig::Height(d.body);
  PoseByScreenSize(*animator, height);
  // Has to run between BuildCommon and AddDisplay, so that its first node becomes child 4.
  BuildSkillObjects(root, d, enemy, height);
  AddDisplay(root, d.name, height);
  EnemyAnimation::BindHandlers(*animator, *enemy);
  root->AddComponent<SoundCues>()->voice = SoundCues::Voice::Boss;
  return root;
}

void EnemyTemplates::Register() {
  Scene::RegisterTemplate("Zombie", [] { return BuildZombie(); });
  // Each factory captures its own copy of kind, because it runs long after the loop variable is
  // gone. The bound of 7 is repeated in BossTemplates and must equal the number of designs.
  for (int kind = 1; kind <= 7; ++kind)
    Scene::RegisterTemplate("Boss" + std::to_string(kind), [kind] { return BuildBoss(kind); });
  Scene::RegisterTemplate(kSkillBoss5, [] { return SkillBoss5(); });
}

std::vector<std::string> EnemyTemplates::ZombieTemplates() { return {"Zombie"}; }

// Lists "Boss1" to "Boss7" in kind order, spelled just as Register adds them. These are template
// names, not the display names such as "Golem" from the table.
std::vector<std::string> EnemyTemplates::BossTemplates() {
  std::vector<std::string> names;
  for (int kind = 1; kind <= 7; ++kind) names.push_back("Boss" + std::to_string(kind));
  return names;
}

}  // namespace arena
