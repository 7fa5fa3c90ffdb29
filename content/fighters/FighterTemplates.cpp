/*
 * Assembles complete fighters in code: a tree of nodes with meshes, colliders, effects, an
 * overhead board, a mini-map camera, animation and networking, for one character as either player
 * or bot. Register stores a factory for each character and kind under a template name, and the
 * factory calls Build. Build makes the root and its Player first, hangs the children in a fixed
 * order, wires effects, weapon and animator to them, and resolves the parts last. Several steps
 * find earlier pieces by child name, so a piece must exist before the step that looks it up.
 * SpawnFighterForTesting goes through the same templates and hands the result to the match
 * controller.
 */
#include "content/fighters/FighterTemplates.h"

#include "content/characters/CharacterModels.h"
#include "content/fighters/FighterAnimation.h"
#include "content/match/HudLayout.h"
#include "fighters/ExplosionEffect.h"
#include "fighters/FaceCamera.h"
#include "fighters/FighterLayout.h"
#include "fighters/FrontMover.h"
#include "fighters/OverheadFade.h"
#include "fighters/Player.h"
#include "fighters/PooledEffect.h"
#include "fighters/SoundCues.h"
#include "fighters/Weapon.h"
#include "match/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "settings/ColorPalette.h"

#include "fighters/AI.h"
#include "fighters/FighterNetworkView.h"
#include "network/NetworkRigidbody.h"
#include "network/NetworkSmoothing.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CameraViewport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {
// The bars take their size from Player's constants, so the fills built here and the widths Player
// works with cannot drift apart.
constexpr float kBarWidth = Player::kBarWidth;
constexpr float kBarHeight = Player::kBarHeight;
// Size of the solid capsule. The larger capsule round it and the bot agent's height derive from
// these, so a change here reaches them too.
constexpr float kBodyRadius = 0.45f;
constexpr float kBodyHeight = 2.4f;
constexpr float kBoardShown = 30.0f, kBoardHidden = 45.0f;  // metres from the camera

// Creates a node under parent and places it in the parent's space. The order of calls on one
// parent sets the child order that the header fixes, so new children of the root must not be
// slipped in between.
Node* Child(const char* name, Node* parent, glm::vec3 position = glm::vec3(0.0f)) {
  Node* n = Node::Create(name, parent);
  n->SetLocalPosition(position);
  return n;
}

// --- visuals (only with a renderer) ---
void AddMesh(Node* node, [[maybe_unused]] int shape, [[maybe_unused]] glm::vec3 size, [[maybe_unused]] glm::vec4 color,
             [[maybe_unused]] glm::vec3 emissive = glm::vec3(0.0f)) {
  std::shared_ptr<Mesh> mesh;
  // Each shape reads size in its own way. A box uses all three numbers, a sphere takes x alone as
  // its diameter (1.2 gives radius 0.6), and the cylinder and cone take x as diameter and y as
  // height, ignoring z.
  switch (shape) {
    case 0: mesh = Mesh::Box(size); break;
    case 1: mesh = Mesh::Sphere(size.x * 0.5f, 16, 10); break;
    case 2: mesh = Mesh::Cylinder(size.x * 0.5f, size.y, 24); break;
    default: mesh = Mesh::Cone(size.x * 0.5f, size.y, 16); break;
  }
  Material m;
  m.color = color;
  m.emissive = emissive;
  auto* r = node->AddComponent<MeshRenderer>(mesh, m);
  // See-through meshes cast no shadow: the shield at alpha 0.28 stays out of the shadow pass. The
  // limit just under 1 still counts an alpha with a small rounding error as opaque.
  r->castShadows = color.a >= 0.999f;
}
constexpr int kBox = 0, kSphere = 1, kCylinder = 2, kCone = 3;

// --- particle effects (only with the effects layer) ---
ParticleSystem* AddParticles(Node* node, glm::vec4 color, bool looping) {
  auto* p = node->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->looping = looping;
  p->startColor = color;
  p->startColorAlt = glm::vec4(1.0f);
  // White at both ends leaves the start colour alone, while alpha falls from 1 to 0, so particles
  // fade out over their life instead of vanishing at its end.
  p->colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
  return p;
}

// A one-shot effect. The steady rate is zero and the 24 particles all come from the single burst
// at time 0. The node starts inactive and is disabled again when the system stops, which leaves it
// ready to be activated for the next hit.
void BuildHitEffect(Node* root, glm::vec4 color) {
  Node* hit = Child("HitEffect", root, {0, 1.4f, 0.4f});
  hit->SetActive(false);
  ParticleSystem* p = AddParticles(hit, color, false);
  p->duration = 0.3f;
  p->rateOverTime = 0;
  p->bursts = {{0.0f, 24, 1, 0.05f}};
  p->shape = ParticleSystem::Shape::Sphere;
  p->startSpeed = {3.0f, 7.0f};
  p->startLifetime = {0.2f, 0.45f};
  p->startSize = {0.12f, 0.3f};
  p->stopAction = ParticleSystem::StopAction::Disable;
}

// Unlike the hit effect this one loops and has no stop action, so whoever activates the node must
// also deactivate it.
void BuildWaveEffect(Node* root, glm::vec4 color) {
  Node* wave = Child("WaveEffect", root, {0, 0.1f, 0});
  wave->SetActive(false);
  ParticleSystem* p = AddParticles(wave, color, true);
  p->shape = ParticleSystem::Shape::Circle;
  p->radius = 0.8f;
  p->rateOverTime = 90;
  p->startSpeed = {2.5f, 4.0f};
  p->startLifetime = {0.3f, 0.6f};
  p->startSize = {0.2f, 0.4f};
}

void BuildTornadoPool(Node* root, glm::vec4 color) {
  Node* pool = Child("ListTornadoEffect", root, {0, 0, 1.2f});
  // Three inactive copies are made up front, each with its own PooledEffect and lifetime, so a
  // tornado can start while an earlier one is still running and nothing is built in the middle of
  // a fight.
  for (int i = 0; i < 3; ++i) {
    Node* t = Child("Tornado", pool);
    auto* pooled = t->AddComponent<PooledEffect>();
    pooled->lifeTime = FighterTemplates::kTornadoLifeTime;
    Node* funnel = Child("Funnel", t, {0, 1.1f, 0});
    // Turned half round about X, the cone stands upside down as a funnel.
    funnel->SetEulerAngles({180, 0, 0});
    // Scaling by 0.6 and adding 0.4 washes the colour out: a channel of 0 becomes 0.4 and a
    // channel of 1 stays 1.
    AddMesh(funnel, kCone, {1.6f, 2.2f, 1.6f}, glm::vec4(glm::vec3(color) * 0.6f + 0.4f, 0.35f),
            glm::vec3(color) * 0.4f);
    ParticleSystem* p = AddParticles(t, color, true);
    p->shape = ParticleSystem::Shape::Circle;
    p->radius = 0.6f;
    p->rateOverTime = 60;
    p->startSpeed = {1.0f, 2.0f};
    // The pull points upward here, so the particles rise along the funnel.
    p->gravity = {0, 6, 0};
    p->startLifetime = {0.4f, 0.8f};
    t->SetActive(false);
  }
}

// Builds the flying strike: a root child with the mover, the explosion link and the hit volume,
// and below it a Visual child with the meshes and trail. It starts from the pivot's local
// position, so the pivot must be built and placed first.
void BuildSkillEffect(Node* root, Player* player, Node* pivot, int idCharacter) {
  const glm::vec4 color = CharacterModels::SignatureColor(idCharacter);
  Node* skill = Child("SkillEffect", root, pivot->LocalPosition());
  auto* explosion = skill->AddComponent<ExplosionEffect>();
  explosion->player = player;
  auto* mover = skill->AddComponent<FrontMover>();
  mover->explosionEffect = explosion;
  mover->pivot = pivot;
  mover->drug = FighterTemplates::kSkillDrug;
  mover->repeatingTime = FighterTemplates::kSkillRepeatingTime;
  auto* volume = skill->AddComponent<CapsuleCollider>(0.9f, 2.6f, glm::vec3(0.0f), true);
  // Lays the capsule on its side, so its 2.6 length lies across the fighter's front instead of
  // standing upright.
  volume->axis = Collider::Axis::X;
  // The volume starts disabled, so activating the node does not by itself make it touch anything.
  volume->SetEnabled(false);
  Node* visual = Child("Visual", skill);
  const FighterAnimation::SkillStyle style = FighterAnimation::StyleOf(idCharacter);
  if (style == FighterAnimation::SkillStyle::Cast) {
    AddMesh(visual, kSphere, {1.2f, 1.2f, 1.2f}, glm::vec4(glm::vec3(color) * 0.5f + 0.5f, 0.8f), glm::vec3(color));
  } else {
    // A crescent wave: a flat, wide slab leaning forward.
    AddMesh(visual, kBox, {2.6f, 1.2f, 0.35f}, glm::vec4(glm::vec3(color) * 0.5f + 0.5f, 0.7f), glm::vec3(color));
    Node* core = Child("Core", visual, {0, 0, 0.1f});
    AddMesh(core, kBox, {1.8f, 0.6f, 0.4f}, glm::vec4(1, 1, 1, 0.85f), glm::vec3(color) * 1.5f);
  }
  ParticleSystem* trail = AddParticles(visual, color, true);
  // Particles live in world space and stay where they were emitted while the effect moves on,
  // which is what draws the trail behind it.
  trail->simulationSpace = ParticleSystem::Space::World;
  trail->shape = ParticleSystem::Shape::Sphere;
  trail->radius = 0.5f;
  trail->rateOverTime = 80;
  trail->startSpeed = {0.2f, 1.0f};
  trail->startLifetime = {0.2f, 0.5f};
  trail->startSize = {0.2f, 0.5f};
  // The mover gets the Visual child apart from the node itself, so the look can be switched
  // without switching off the node that carries the mover and the collider.
  mover->effect = visual;
  skill->SetActive(false);
}

// Positions are offsets from the anchor and grow downward: the name sits at -95 and the bot tag,
// at -150, above it.
Node* UiNode(const char* name, Node* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<RectTransform>()->Place(anchor, position, size);
  return n;
}
Image* AddImage(Node* n, glm::vec4 color) {
  auto* i = n->AddComponent<Image>();
  i->SetColor(color);
  return i;
}

// The overhead board: a world canvas that turns to the viewer.
void BuildCanvas(Node* root, float height, bool isAI) {
  // The board hangs 0.55 above the character's own height, so a fighter 2.0 tall carries it at
  // 2.55.
  Node* canvas = Child("Canvas", root, {0, height + 0.55f, 0});
  canvas->AddComponent<FaceCamera>();
  // Other fighters' boards fade far off (later than a zombie's: there are few, and they
  // matter across a duel arena) and never cover the player's own fighter.
  auto* fade = canvas->AddComponent<OverheadFade>();
  fade->farShown = kBoardShown;
  fade->farHidden = kBoardHidden;
  auto* c = canvas->AddComponent<Canvas>();
  // The layout is done in 800 by 260 canvas units; at 0.0028 per unit the board measures about
  // 2.24 by 0.73 in the world.
  c->SetWorldSpace({800.0f, 260.0f}, 0.0028f);
  c->SetFacesCamera(true);
  canvas->AddComponent<RectTransform>();
  const glm::vec2 left{0.0f, 0.5f}, centre{0.5f, 0.5f};
  // AllyGroup and OpponentMark occupy the same spot, so they are meant as alternatives; shown
  // together they would overlap.
  Node* ally = UiNode("AllyGroup", canvas, centre, {0, 95}, {760, 30});
  AddImage(UiNode("AllyMark", ally, centre, {0, 0}, {60, 24}), {0.25f, 0.78f, 0.36f, 1});
  AddImage(UiNode("AllyHidden", ally, centre, {0, 0}, {30, 30}), {1, 1, 1, 1});
  AddImage(UiNode("OpponentMark", canvas, centre, {0, 95}, {60, 24}), {0.9f, 0.24f, 0.22f, 1});
  Node* name = UiNode("Name", canvas, centre, {0, -95}, {760, 60});
  auto* label = name->AddComponent<Label>("", 48.0f);
  label->SetOutline({0, 0, 0, 0.9f}, 3.0f);
  Node* bars = UiNode("AllBar", canvas, centre, {0, 10}, {760, 130});
  Node* health = UiNode("HealthBar", bars, centre, {0, -30}, {kBarWidth + 14, kBarHeight + 14});
  AddImage(health, {0.05f, 0.05f, 0.08f, 0.85f});
  // The frame is 14 units larger than the fill in both directions, and the offset of 7 from the
  // left leaves an even border of 7 all round.
  AddImage(UiNode("Fill", health, left, {7, 0}, {kBarWidth, kBarHeight}), ColorPalette::Health());
  // Created after the fill, so the number draws over the bar. The armor bar has no text.
  Node* text = UiNode("Text", health, centre, {0, 0}, {kBarWidth, kBarHeight});
  auto* hpText = text->AddComponent<Label>("", 38.0f);
  hpText->SetOutline({0, 0, 0, 0.9f}, 2.0f);
  Node* armor = UiNode("ArmorBar", bars, centre, {0, 32}, {kBarWidth + 14, kBarHeight + 14});
  AddImage(armor, {0.05f, 0.05f, 0.08f, 0.85f});
  AddImage(UiNode("Fill", armor, left, {7, 0}, {kBarWidth, kBarHeight}), ColorPalette::Armor());
  if (isAI) {
    // A bot carries a small tag above its name; it looks like any fighter otherwise.
    Node* tag = UiNode("BotTag", canvas, centre, {0, -150}, {110, 44});
    AddImage(tag, {0.55f, 0.58f, 0.66f, 0.95f});
    auto* text = UiNode("Label", tag, centre, {0, 0}, {110, 44})->AddComponent<Label>("BOT", 34.0f);
    text->SetColor({0.07f, 0.09f, 0.16f, 1});
  }
}

// As a child of the root the camera travels and turns with the fighter, which therefore stays in
// the middle of the map picture.
void BuildMiniMapCamera(Node* root) {
  Node* cam = Child("Camera", root, {0, 40, 0});
  cam->SetLocalEulerAngles({90, 0, 0});
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = static_cast<float>(Player::kMiniMapSize);
  auto* viewport = cam->AddComponent<CameraViewport>();
  viewport->anchor = {1, 0};
  viewport->offset = HudLayout::kMiniMapOffset;
  viewport->size = HudLayout::kMiniMapSize;
  c->depth = 5;
  c->allowPostProcessing = false;
  c->allowShadows = false;
  c->backgroundColor = {0.1f, 0.14f, 0.2f, 1};
  // From 40 above the root, a far plane of 80 reaches down to 40 below the fighter's feet.
  c->farClipPlane = 80;
}

void BuildBodyPhysics([[maybe_unused]] Node* root) {
  auto* body = root->AddComponent<Rigidbody>(FighterTemplates::kMass);
  // Collisions may push the body but cannot tip or spin it; turning is left to code.
  body->SetFreezeRotation(true);
  root->AddComponent<CapsuleCollider>(kBodyRadius, kBodyHeight, glm::vec3(0, kBodyHeight * 0.5f, 0), false);
  // A second capsule round the solid one, as a trigger: radius 0.6 and height 2.6 on the same
  // centre. It sticks out 0.15 at the sides and 0.1 at top and bottom, so it overlaps things
  // slightly before the bodies collide.
  root->AddComponent<CapsuleCollider>(kBodyRadius + 0.15f, kBodyHeight + 0.2f, glm::vec3(0, kBodyHeight * 0.5f, 0),
                                      true);
}

// Links weapon and Player both ways, so either can reach the other.
void BuildWeapon(Node* weaponNode, Player* player, int idCharacter) {
  auto* weapon = weaponNode->AddComponent<Weapon>();
  weapon->player = player;
  player->weapon = weapon;
  const CharacterWeaponVolume v = CharacterModels::WeaponVolume(idCharacter);
  // The hand bone is scaled with the model: the volume is given in weapon space.
  auto* box = weaponNode->AddComponent<BoxCollider>(v.size, v.center, true);
  // Disabled at first, so merely carrying the weapon touches nobody.
  box->SetEnabled(false);
}

// A bot walks the arena's navigation mesh with its agent, driven by its brain.
void BuildBotBrain([[maybe_unused]] Node* root) {
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->speed = 0;  // the brain gives it the fighter's run speed
  agent->acceleration = FighterTemplates::kBotAcceleration;
  agent->angularSpeed = FighterTemplates::kBotAngularSpeed;
  // Slightly wider than the solid capsule (0.5 against 0.45), so paths keep the body a little
  // clear of walls.
  agent->radius = FighterTemplates::kBotRadius;
  agent->height = kBodyHeight;
  root->AddComponent<AI>();
}

// Online the fighter is one networked object: its view, the fighter's link to it, and the
// two streams (pose, then velocities). Offline fighters drop the link and the streams idle.
void BuildNetworking([[maybe_unused]] Node* root) {
  auto* view = root->AddComponent<NetworkView>();
  root->AddComponent<FighterNetworkView>();
  auto* smoothing = root->AddComponent<NetworkSmoothing>();
  auto* velocities = root->AddComponent<NetworkRigidbody>();
  // Pose first, velocities second. Both ends of a connection must use the same order, so swapping
  // these lines affects every peer.
  view->AddObserved(smoothing);
  view->AddObserved(velocities);
}

void BindSkillLaunch(Animator* animator, Node* skillEffect) {
  // The handler holds a Ref instead of a raw pointer, so an animation event that arrives after the
  // effect is destroyed finds null and does nothing.
  Ref<Node> effect(skillEffect);
  animator->RegisterHandler("PlaySkillEffect", [effect](const AnimationEvent&) {
    Node* e = effect.Get();
    if (!e) return;
    if (e->ActiveSelf()) e->SetActive(false);  // a new launch starts a fresh strike
    e->SetActive(true);
  });
}
}  // namespace

std::string FighterTemplates::EntryName(int idCharacter) { return CharacterModels::Name(idCharacter); }
std::string FighterTemplates::PlayerTemplate(int idCharacter) { return "Player/" + EntryName(idCharacter); }
std::string FighterTemplates::AITemplate(int idCharacter) { return "AI/" + EntryName(idCharacter); }

Node* FighterTemplates::Build(int idCharacter, bool isAI) {
  using L = FighterLayout;
  Node* root = Node::Create(isAI ? AITemplate(idCharacter) : PlayerTemplate(idCharacter));
  root->SetTag("Player");
  // Player comes before the other parts because the skill effect and the weapon are given a
  // pointer to it.
  auto* player = root->AddComponent<Player>();
  player->idCharacter = idCharacter;
  player->isAI = isAI;
  player->speedRotate = kSpeedRotate;
  const glm::vec4 color = CharacterModels::SignatureColor(idCharacter);
  const float height = CharacterModels::Height(idCharacter);

  Node* icon = Child(L::kMiniMapIcon.path, root, {0, 6, 0});
  icon->SetLayer(kMiniMapLayer);
  AddMesh(icon, kCone, {2.4f, 0.2f, 2.4f}, color, glm::vec3(color) * 0.6f);
  Node* body = Child(L::kBody.path, root);
  Node* model = CharacterModels::BuildCharacterModel(idCharacter, body);
  Child(L::kPositionHit.path, root, {0, height * 0.6f, 0.5f});
  Node* positionCamera = Child(L::kPositionCamera.path, root, {0, 3.6f, -3.6f});
  // From 3.6 up and 3.6 behind, a tilt of 20 degrees drops the view by about 1.3 on the way to the
  // fighter, so it passes some 2.3 above the feet.
  positionCamera->SetLocalEulerAngles({20, 0, 0});
  Node* shoulder = Child(L::kShoulderLeft.path, root, {0, 2.1f, 0});
  player->shoudlerLeft = shoulder;
  Node* pivot = Child(L::kSkillPivot.path, root, {0, 1.2f, 1.4f});
  Node* shield = Child(L::kShield.path, root, {0, height * 0.5f, 0});
  AddMesh(shield, kSphere, {2.6f, 2.6f, 2.6f}, {0.45f, 0.8f, 1.0f, 0.28f}, {0.1f, 0.3f, 0.5f});
  // Both team discs lie in the same place, one per team colour, so just one of them should be
  // visible at a time.
  Node* team0 = Child(L::kTeamMarker0.path, root, {0, 0.03f, 0});
  AddMesh(team0, kCylinder, {1.7f, 0.04f, 1.7f}, ColorPalette::Team(0), ColorPalette::TeamGlow(0));
  Node* team1 = Child(L::kTeamMarker1.path, root, {0, 0.03f, 0});
  AddMesh(team1, kCylinder, {1.7f, 0.04f, 1.7f}, ColorPalette::Team(1), ColorPalette::TeamGlow(1));
  BuildCanvas(root, height, isAI);
  BuildMiniMapCamera(root);
  BuildTornadoPool(root, color);
  BuildHitEffect(root, {1.0f, 0.85f, 0.4f, 1.0f});
  BuildWaveEffect(root, color);
  BuildSkillEffect(root, player, pivot, idCharacter);
  // Looked up by name, so these lines must follow the builders above and keep the same strings.
  player->hitEffect = root->FindChild("HitEffect");
  player->waveEffect = root->FindChild("WaveEffect");

  auto* animator = root->AddComponent<Animator>(FighterAnimation::Controller(idCharacter));
  BindSkillLaunch(animator, root->FindChild("SkillEffect"));
  root->AddComponent<SoundCues>();
  // A model without a weapon node is accepted: no Weapon or hit box is added and player->weapon is
  // left as it was.
  if (Node* weapon = CharacterModels::FindWeapon(model)) BuildWeapon(weapon, player, idCharacter);
  BuildBodyPhysics(root);
  if (isAI) BuildBotBrain(root);
  BuildNetworking(root);
  // Resolving comes last because it looks the parts up in the finished tree; a part added after
  // this line would be missed.
  player->parts = FighterParts::Resolve(root, root->Name());
  return root;
}

void FighterTemplates::Register() {
  for (int id = 0; id < CharacterModels::kCount; ++id) {
    // The id is captured by value, since the factory runs long after the loop variable is gone.
    Scene::RegisterTemplate(PlayerTemplate(id), [id] { return Build(id, false); });
    Scene::RegisterTemplate(AITemplate(id), [id] { return Build(id, true); });
  }
}

Player* SpawnFighterForTesting(const glm::vec3& position, const glm::quat& rotation) {
  GameManager* gm = GameManager::Instance;
  // An existing main fighter is returned untouched, and the requested pose is then ignored.
  if (gm && gm->mainPlayer) return gm->mainPlayer.Get();
  const int id = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  Node* node = Scene::Instantiate(FighterTemplates::PlayerTemplate(id), position, rotation);
  // No node means the template could not be instantiated, so the caller must be ready for null.
  if (!node) return nullptr;
  Player* player = node->GetComponent<Player>();
  player->idPlayer = 0;
  player->namePlayer = "";
  player->positionSpawn = position;
  player->rotationSpawn = rotation;
  // Without a controller the fighter is still returned but recorded nowhere, so another call would
  // spawn a second one.
  if (gm) gm->mainPlayer = player;
  return player;
}

}  // namespace arena
