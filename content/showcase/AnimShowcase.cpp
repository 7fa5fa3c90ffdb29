// The animation showcase "AnimShowcase" (`arena --scene AnimShowcase`): a fighter on a
// stone ring cycles through its clips against a zombie sparring partner while a boss
// swings in the background. The fighter's attacks work the way the game's do: the
// director only sets animator parameters, and events in the clips call the handlers
// that throw hit sparks, skill and shock-wave effects and play the sounds.
//
// Timeline (seconds since the scene loaded, then it repeats every kCycle seconds):
//   0.0 idle   2.0 run   4.5 swing (spark ~4.9)   5.6 idle   6.2 heavy swing (slam ~7.0)
//   7.8 cast (skill ~8.5)   9.4 spin (tornado)   11.2 zombie strikes, fighter hit twice
//   13.4 defend   15.4 victory, the zombie dies   18.0 the fighter dies   20.5 repeat
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/RigMeshParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSettings.h"

namespace arena::showcase {
namespace {

using Clips = HumanoidClips;
using Mode = AnimatorController::Condition::Mode;
using PS = ParticleSystem;

// Length of one loop in seconds. Every start time in the director's step table has to stay below
// it, because the scene time is wrapped by this value. The last step, at 18.0, leaves 2.5 s,
// enough for the 1.6 s Death clip to finish before the loop restarts.
constexpr float kCycle = 20.5f;

// Takes a colour written as 0xRRGGBB and scales each byte to 0..1, so 0xd4a93a becomes about
// (0.83, 0.66, 0.23). Alpha is not part of the hex value and comes in as its own argument.
glm::vec4 Rgb(int hex, float a = 1.0f) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}

// Position and euler are local to the parent, so a prop hung on a weapon slot moves with the hand.
// With glow left out the emissive colour is zero and the prop is only lit.
MeshRenderer* Prop(const char* name, std::shared_ptr<Mesh> mesh, const glm::vec4& color, const glm::vec3& position,
                   Node* parent, const glm::vec3& euler = {}, const glm::vec3& glow = {}) {
  Node* node = Node::Create(name, parent);
  node->SetLocalPosition(position);
  node->SetLocalEulerAngles(euler);
  Material m;
  m.color = color;
  m.emissive = glow;
  return node->AddComponent<MeshRenderer>(std::move(mesh), m);
}

// --- animator controllers ---

// The fighter: free states Idle and Move, attacks on bool parameters that the clips clear
// again, a skill, a spin, a guard, a victory loop, death from any state, and hit
// reactions on an upper-body layer.
std::shared_ptr<AnimatorController> FighterController() {
  auto c = std::make_shared<AnimatorController>();
  // Reset() in the director repeats this list of bools to clear them. A bool added here needs
  // adding there too, or its value carries over into the next cycle.
  for (const char* p : {"IsMove", "Attack", "Attack2", "Skill", "Defend", "Victory", "Dead"}) c->AddBool(p);
  // Spin is a trigger, so unlike the attack bools it has no event in its clip that clears it and
  // no entry in Reset().
  c->AddTrigger("Spin");
  auto& base = c->AddLayer("Base");
  base.AddState("Idle", 2.4f, true).clip = Clips::Idle();
  base.AddState("Move", 0.62f, true).clip = Clips::Run();
  {
    auto& s = base.AddState("Attack", 0.95f);
    s.clip = Clips::Swing();
    // Event times are fractions of the state's length, not seconds: 0.45 of 0.95 s is about 0.43
    // s, so a swing begun at 4.5 lands its hit near 4.93.
    s.AddEvent(0.32f, "Whoosh").AddEvent(0.45f, "SetBoxTriggerWeaponTrue").AddEvent(0.62f, "SetBoxTriggerWeaponFalse");
    // The bool has to drop before the clip ends. At exit time 1.0 the state returns to Idle, and
    // an Attack that was still true there would start the swing again.
    s.AddEvent(0.8f, "SetBoolAnimatorAttackFalse");
  }
  {
    auto& s = base.AddState("Attack2", 1.35f);
    s.clip = Clips::HeavySwing();
    // Slam comes at 0.6 of 1.35 s, which is 0.81 s in, so the heavy swing begun at 6.2 strikes
    // near 7.0. The last event clears Attack2 ahead of the exit, for the same reason as in Attack.
    s.AddEvent(0.38f, "Whoosh").AddEvent(0.6f, "Slam").AddEvent(0.85f, "SetBoolAnimatorAttackFalse2");
  }
  {
    auto& s = base.AddState("Skill", 1.5f);
    s.clip = Clips::Cast();
    // The release falls 0.72 s into the cast, near 8.5 on the timeline. The clip runs out at about
    // 9.3, just before the Spin step at 9.4, so a longer cast would push the spin back.
    s.AddEvent(0.12f, "Gather").AddEvent(0.48f, "CastRelease").AddEvent(0.8f, "SkillFalse");
  }
  {
    auto& s = base.AddState("Spin", 1.7f);
    s.clip = Clips::Spin();
    s.AddEvent(0.22f, "PlayTornadoEffect").AddEvent(0.3f, "Whoosh").AddEvent(0.55f, "Whoosh");
  }
  base.AddState("Defend", 1.6f, true).clip = Clips::Defend();
  base.AddState("Victory", 1.1f, true).clip = Clips::Victory();
  base.AddState("Death", 1.6f).clip = Clips::Die();
  base.AddTransition("Idle", "Move").When("IsMove", true).Fade(0.15f);
  base.AddTransition("Move", "Idle").When("IsMove", false).Fade(0.2f);
  // Attacks, skill, spin, guard and victory can be entered from Idle only. A step that wants one
  // of them while the fighter runs must also clear IsMove, so that Move first falls back to Idle.
  base.AddTransition("Idle", "Attack").When("Attack", true).Fade(0.08f);
  // No condition here: exit time 1.0 alone sends the state back once the clip has played through.
  base.AddTransition("Attack", "Idle").ExitTime(1.0f).Fade(0.2f);
  base.AddTransition("Idle", "Attack2").When("Attack2", true).Fade(0.08f);
  base.AddTransition("Attack2", "Idle").ExitTime(1.0f).Fade(0.25f);
  base.AddTransition("Idle", "Skill").When("Skill", true).Fade(0.1f);
  base.AddTransition("Skill", "Idle").ExitTime(1.0f).Fade(0.25f);
  base.AddTransition("Idle", "Spin").When("Spin", true).Fade(0.1f);
  base.AddTransition("Spin", "Idle").ExitTime(1.0f).Fade(0.2f);
  base.AddTransition("Idle", "Defend").When("Defend", true).Fade(0.2f);
  base.AddTransition("Defend", "Idle").When("Defend", false).Fade(0.25f);
  base.AddTransition("Idle", "Victory").When("Victory", true).Fade(0.25f);
  base.AddTransition("Victory", "Idle").When("Victory", false).Fade(0.3f);
  // Death is reachable from whatever state is playing, so the director need not clear Victory
  // before it sets Dead.
  base.AddAnyStateTransition("Death").When("Dead", true).Fade(0.12f);
  base.AddTransition("Death", "Idle").When("Dead", false).Fade(0.4f);
  // This is the second layer added, hence the layer index 1 passed to Play() for hit reactions. No
  // transition leads into Hit1 or Hit2; they start only through Play() and return to Empty at
  // their end. The mask limits them to the upper body, so the base layer keeps driving the legs.
  auto& hit = c->AddLayer("Hit");
  hit.mask = Clips::UpperBody();
  hit.AddState("Empty");
  hit.AddState("Hit1", 0.55f).clip = Clips::Hit1();
  hit.AddState("Hit2", 0.55f).clip = Clips::Hit2();
  hit.AddTransition("Hit1", "Empty").ExitTime(1.0f).Fade(0.1f);
  hit.AddTransition("Hit2", "Empty").ExitTime(1.0f).Fade(0.1f);
  return c;
}

// The zombie partner: a slow idle, a swing on "Attack", two deaths, hit reactions.
std::shared_ptr<AnimatorController> ZombieController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Attack");
  auto& base = c->AddLayer("Base");
  {
    auto& s = base.AddState("IdleBattle", 2.8f, true);
    s.clip = Clips::Idle();
    s.speed = 0.8f;
  }
  {
    auto& s = base.AddState("Attack01", 1.1f);
    s.clip = Clips::Swing();
    // Strike comes about 0.51 s into the swing and AttackFalse at 0.88 s. For the attack started
    // at 11.2 the bool is therefore cleared near 12.1, before the director sets it again at 12.3.
    // Moving that second step earlier than the clear would lose the second attack.
    s.AddEvent(0.46f, "Strike").AddEvent(0.8f, "AttackFalse");
  }
  // No transition enters or leaves this state. The director starts it with Play(), and the zombie
  // stays down until Reset() plays IdleBattle.
  base.AddState("Death_01", 1.8f).clip = Clips::Die();
  base.AddTransition("IdleBattle", "Attack01").When("Attack", true).Fade(0.1f);
  base.AddTransition("Attack01", "IdleBattle").ExitTime(1.0f).Fade(0.25f);
  auto& hit = c->AddLayer("Hit");
  hit.mask = Clips::UpperBody();
  hit.AddState("Empty");
  hit.AddState("Hit", 0.5f).clip = Clips::Hit2();
  hit.AddTransition("Hit", "Empty").ExitTime(1.0f).Fade(0.1f);
  return c;
}

// The boss: idles, then slams, on exit times alone.
std::shared_ptr<AnimatorController> BossController() {
  auto c = std::make_shared<AnimatorController>();
  auto& base = c->AddLayer("Base");
  // Idle and slam together last about 4.5 s, which does not divide evenly into the director's
  // cycle. Reset() leaves the boss alone, so its slams fall at different moments in each cycle.
  base.AddState("IdleNormal", 2.6f, true).clip = Clips::Idle();
  {
    auto& s = base.AddState("Attack02", 1.9f);
    s.clip = Clips::HeavySwing();
    s.AddEvent(0.6f, "BossSlam");
  }
  base.AddTransition("IdleNormal", "Attack02").ExitTime(1.0f).Fade(0.2f);
  base.AddTransition("Attack02", "IdleNormal").ExitTime(1.0f).Fade(0.3f);
  return c;
}

// --- characters ---

struct Character {
  // Holds plain handles to the built nodes and components. Copying a Character, as the scene
  // builder does for the director, makes a second set of handles to the same figure and not a
  // second figure.
  Node* root = nullptr;
  HumanoidRig::Bones bones;
  Animator* animator = nullptr;
};

Character MakeCharacter(const char* name, const glm::vec3& position, float yaw, const HumanoidRig::Proportions& p,
                        const HumanoidRig::Colors& colors, std::shared_ptr<AnimatorController> controller) {
  Character c;
  c.root = Node::Create(name);
  c.root->SetPosition(position);
  c.root->SetEulerAngles({0, yaw, 0});
  c.bones = HumanoidRig::Build(c.root, p, colors, RigMeshParts::MeshPartFactory());
  c.animator = c.root->AddComponent<Animator>(std::move(controller));
  return c;
}

// The sword is laid out along the slot's +Z. The blade is 0.95 long and centred at 0.63, so it
// spans 0.155 to 1.105, and the tip cone starts where it ends. Cylinders and cones stand along Y,
// hence the 90 degree turn about X.
void AddSword(Node* slot) {
  Prop("Grip", Mesh::Cylinder(0.035f, 0.2f, 6), Rgb(0x5b3a24), {0, 0, 0.02f}, slot, {90, 0, 0});
  Prop("Guard", Mesh::Box({0.3f, 0.05f, 0.07f}), Rgb(0xd4a93a), {0, 0, 0.13f}, slot);
  Prop("Blade", Mesh::Box({0.085f, 0.025f, 0.95f}), Rgb(0xdfe6ee), {0, 0, 0.63f}, slot, {},
       glm::vec3(0.15f, 0.18f, 0.22f));
  Prop("Tip", Mesh::Cone(0.043f, 0.14f, 4), Rgb(0xdfe6ee), {0, 0, 1.17f}, slot, {90, 0, 0});
  // An empty marker with no mesh. The Slam handler finds it by this name to learn where the blade
  // comes down, so renaming it moves the dust away from the sword.
  Node* tip = Node::Create("BladeTip", slot);
  tip->SetLocalPosition({0, 0, 1.0f});
}

// A round buckler held in the left fist, its face along the forearm.
void AddShield(Node* slot) {
  Node* shield = Node::Create("Shield", slot);
  // The offset sits on the parent node, so board, rim and boss shift together. The rim is wider
  // but thinner than the board, which leaves it showing as a ring around the edge.
  shield->SetLocalPosition({0.0f, -0.06f, 0.0f});
  Prop("Board", Mesh::Cylinder(0.27f, 0.05f, 12), Rgb(0x7a4a2a), {0, 0, 0}, shield);
  Prop("Rim", Mesh::Cylinder(0.3f, 0.035f, 12), Rgb(0xb9bec7), {0, 0.005f, 0}, shield);
  Prop("Boss", Mesh::Sphere(0.075f, 8, 6), Rgb(0xf0c040), {0, -0.035f, 0}, shield);
}

void AddClub(Node* slot) {
  Prop("Haft", Mesh::Cylinder(0.05f, 0.9f, 6), Rgb(0x6b4a2e), {0, 0, 0.35f}, slot, {90, 0, 0});
  // The BossSlam handler looks this part up by the name "Head" to place its dust. The 45 degree
  // roll turns the box's corners up and down.
  Prop("Head", Mesh::Box({0.34f, 0.3f, 0.42f}), Rgb(0x6f737c), {0, 0, 0.85f}, slot, {0, 0, 45});
  // The sign both places the spike and aims it: for s = 1 it sits at x = 0.2 and the roll of -90
  // points the cone along +X, and s = -1 mirrors it.
  for (float s : {-1.0f, 1.0f})
    Prop("Spike", Mesh::Cone(0.06f, 0.2f, 4), Rgb(0xc9ccd2), {s * 0.2f, 0, 0.85f}, slot, {0, 0, -90 * s});
}

// --- effects (built as the game's effect templates are: fields first, then shown) ---

PS* AddSystem(Node* node) {
  // Shared starting point for the one-shot effects. The rate is zero, so a system emits nothing
  // until its caller sets bursts or a rate. World space leaves particles where they were born even
  // if the pooled node is moved for its next use.
  PS* p = node->AddComponent<PS>();
  p->playOnAwake = true;
  p->looping = false;
  p->rateOverTime = 0.0f;
  p->simulationSpace = PS::Space::World;
  return p;
}

// Sparks, a white flash and embers; hides itself when done (a pooled effect).
Node* MakeHitSpark(const char* name) {
  // The scope stays open until the function returns, so it spans both the filling in of the fields
  // and the final SetActive(false).
  Scene::BuildScope build;
  Node* root = Node::Create(name);
  PS* sparks = AddSystem(root);
  sparks->duration = 0.1f;
  sparks->bursts = {{0.0f, 34, 1, 0.0f}};
  sparks->shape = PS::Shape::Sphere;
  sparks->radius = 0.05f;
  sparks->startSpeed = {4.0f, 10.0f};
  sparks->startLifetime = {0.2f, 0.45f};
  sparks->startSize = {0.06f, 0.14f};
  sparks->gravity = {0, -14, 0};
  sparks->drag = 3.0f;
  sparks->startColor = Rgb(0xfff6c8);
  sparks->startColorAlt = Rgb(0xffc247);
  sparks->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {0.6f, Rgb(0xff8a2a)}, {1.0f, Rgb(0xff4010, 0.0f)}};
  sparks->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.3f}};
  // Only the root system carries the stop action, because hiding the root hides Flash and Embers
  // with it. The next PlayAt() switches it on again.
  sparks->stopAction = PS::StopAction::Disable;
  PS* flash = AddSystem(Node::Create("Flash", root));
  flash->duration = 0.05f;
  flash->bursts = {{0.0f, 2, 1, 0.0f}};
  flash->shape = PS::Shape::Point;
  flash->startSpeed = {0.0f, 0.0f};
  flash->startLifetime = {0.14f, 0.14f};
  flash->startSize = {1.1f, 1.4f};
  flash->startRotation = {0.0f, 90.0f};
  flash->colorOverLifetime = {{0.0f, {1, 1, 0.9f, 1}}, {1.0f, {1, 0.7f, 0.3f, 0}}};
  flash->sizeOverLifetime = {{0.0f, 0.4f}, {0.3f, 1.0f}, {1.0f, 1.2f}};
  PS* embers = AddSystem(Node::Create("Embers", root));
  embers->duration = 0.1f;
  embers->bursts = {{0.0f, 10, 1, 0.0f}};
  embers->shape = PS::Shape::Hemisphere;
  embers->startSpeed = {0.6f, 1.6f};
  embers->startLifetime = {0.5f, 0.9f};
  embers->startSize = {0.05f, 0.09f};
  // Upward pull, against the downward one on the sparks, so embers drift up while sparks fall.
  embers->gravity = {0, 1.2f, 0};
  embers->startColor = Rgb(0xffd27a);
  embers->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, Rgb(0xff5a1a, 0.0f)}};
  // The systems are set to play on awake, so the effect has to be left hidden here and shown by
  // PlayAt() at the moment of the hit.
  root->SetActive(false);
  return root;
}

// The skill: a magic ring on the ground, a rising column, and a burst of motes.
Node* MakeSkillEffect() {
  Scene::BuildScope build;
  Node* root = Node::Create("SkillEffect");
  PS* ring = AddSystem(root);
  ring->duration = 0.9f;
  // Emits for 0.9 s, so about 216 particles. The last of them can live 1.1 s more, which makes the
  // whole ring last around 2 s.
  ring->rateOverTime = 240.0f;
  ring->shape = PS::Shape::Circle;
  ring->radius = 1.0f;
  // A range that is mostly negative: most particles creep inward from the circle while a few drift
  // out, and the upward gravity below lifts them all.
  ring->startSpeed = {-0.5f, 0.2f};
  ring->startLifetime = {0.6f, 1.1f};
  ring->startSize = {0.18f, 0.36f};
  ring->gravity = {0, 3.2f, 0};
  ring->startColor = Rgb(0x7fe8ff);
  ring->startColorAlt = Rgb(0xb47bff);
  ring->colorOverLifetime = {{0.0f, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {1.0f, {0.6f, 0.4f, 1, 0}}};
  ring->stopAction = PS::StopAction::Disable;
  PS* column = AddSystem(Node::Create("Column", root));
  column->duration = 0.8f;
  column->rateOverTime = 150.0f;
  column->shape = PS::Shape::Cone;
  column->angle = 5.0f;
  column->radius = 0.4f;
  column->startSpeed = {4.5f, 7.5f};
  column->startLifetime = {0.4f, 0.65f};
  column->startSize = {0.4f, 0.75f};
  column->startColor = Rgb(0x8fd0ff, 0.7f);
  column->startColorAlt = Rgb(0xc89bff, 0.7f);
  column->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {0.5f, 0.3f, 1, 0}}};
  column->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.2f}};
  PS* motes = AddSystem(Node::Create("Motes", root));
  motes->duration = 0.1f;
  motes->bursts = {{0.0f, 70, 1, 0.0f}};
  motes->shape = PS::Shape::Sphere;
  motes->radius = 0.3f;
  motes->startSpeed = {2.0f, 5.5f};
  motes->startLifetime = {0.5f, 0.9f};
  motes->startSize = {0.07f, 0.15f};
  motes->drag = 2.5f;
  motes->startColor = Rgb(0xffffff);
  motes->startColorAlt = Rgb(0xd0a0ff);
  motes->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, Rgb(0x8050ff, 0.0f)}};
  // Raises only the burst of motes; ring and column keep starting at the root. The lookup depends
  // on the node name given above.
  root->Find("Motes")->SetLocalPosition({0, 1.1f, 0});
  root->SetActive(false);
  return root;
}

// Dust thrown out along the ground by a slam.
Node* MakeShockwave(const char* name, float scale) {
  Scene::BuildScope build;
  Node* root = Node::Create(name);
  PS* dust = AddSystem(root);
  dust->duration = 0.1f;
  dust->bursts = {{0.0f, 56, 1, 0.0f}};
  dust->shape = PS::Shape::Circle;
  // Scale widens the radius, speed and dust size but leaves counts, lifetimes and chip size alone.
  // For the boss's 1.6 the radius is 0.4 and the dust leaves at 8 to 12.8.
  dust->radius = 0.25f * scale;
  dust->startSpeed = {5.0f * scale, 8.0f * scale};
  dust->startLifetime = {0.35f, 0.6f};
  dust->startSize = {0.35f * scale, 0.6f * scale};
  dust->drag = 5.0f;
  // Dust and chips are blended normally, since additive drawing would make them glow like the
  // sparks.
  dust->additive = false;
  dust->startColor = Rgb(0xd8c8a8, 0.8f);
  dust->startColorAlt = Rgb(0xb8a888, 0.8f);
  dust->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  dust->sizeOverLifetime = {{0.0f, 0.6f}, {1.0f, 1.5f}};
  dust->stopAction = PS::StopAction::Disable;
  PS* rocks = AddSystem(Node::Create("Chips", root));
  rocks->duration = 0.1f;
  rocks->bursts = {{0.0f, 14, 1, 0.0f}};
  rocks->shape = PS::Shape::Cone;
  rocks->angle = 40.0f;
  rocks->startSpeed = {3.0f * scale, 6.0f * scale};
  rocks->startLifetime = {0.5f, 0.8f};
  rocks->startSize = {0.08f, 0.14f};
  rocks->gravity = {0, -16, 0};
  rocks->additive = false;
  rocks->startColor = Rgb(0x8a8174);
  root->SetActive(false);
  return root;
}

// A whirl of wind around the spinning fighter: local-space particles on a turning node.
class Turn : public Component {
 public:
  float degreesPerSecond = 540.0f;

 protected:
  // Scaling by the frame time keeps the turn rate the same at any frame rate: 540 degrees per
  // second is one and a half turns, or 9 degrees a frame at 60 frames per second.
  void OnUpdate() override { GetNode()->Rotate({0, degreesPerSecond * Time::DeltaTime(), 0}); }
};

Node* MakeTornado() {
  Scene::BuildScope build;
  Node* root = Node::Create("TornadoEffect");
  root->AddComponent<Turn>();
  PS* wind = AddSystem(root);
  // Overrides the world space set by AddSystem(). The particles must follow the node, or the Turn
  // component would not swing them around. The dust child keeps world space and so stays where it
  // was thrown.
  wind->simulationSpace = PS::Space::Local;
  wind->duration = 1.0f;
  wind->rateOverTime = 220.0f;
  wind->shape = PS::Shape::Circle;
  wind->radius = 0.7f;
  wind->startSpeed = {0.2f, 0.8f};
  wind->startLifetime = {0.5f, 0.9f};
  wind->startSize = {0.2f, 0.4f};
  wind->gravity = {0, 7.0f, 0};
  wind->startColor = Rgb(0xe8f4ff, 0.4f);
  wind->startColorAlt = Rgb(0x9fd0ff, 0.4f);
  wind->colorOverLifetime = {{0.0f, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  wind->sizeOverLifetime = {{0.0f, 0.5f}, {1.0f, 1.6f}};
  // Dust kicked up at the feet of the spin.
  PS* dust = AddSystem(Node::Create("Dust", root));
  dust->duration = 1.0f;
  dust->rateOverTime = 40.0f;
  dust->shape = PS::Shape::Circle;
  dust->radius = 0.5f;
  dust->startSpeed = {1.5f, 3.0f};
  dust->startLifetime = {0.4f, 0.7f};
  dust->startSize = {0.3f, 0.5f};
  dust->drag = 3.0f;
  dust->additive = false;
  dust->startColor = Rgb(0xd8c8a8, 0.6f);
  dust->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  wind->stopAction = PS::StopAction::Disable;
  root->SetActive(false);
  return root;
}

// Shows a pooled effect at a place and plays it and its children.
void PlayAt(Node* effect, const glm::vec3& position) {
  // The move comes before the activation, because a system that plays on awake could otherwise
  // emit world-space particles at its previous place. The explicit Play() also covers an effect
  // that is still showing from an earlier use. The effect itself must not be null.
  effect->SetPosition(position);
  effect->SetActive(true);
  if (auto* p = effect->GetComponent<PS>()) p->Play();
}

// --- the director ---

class AnimShowcaseDirector : public Component {
 public:
  Character fighter, zombie, boss;
  // Must hold at least one node, since Strike() takes an index modulo its size. These public
  // fields have to be filled before OnCreate() runs, which uses the three animators at once.
  std::vector<Node*> sparks;
  Node* skill = nullptr;
  Node* slam = nullptr;
  Node* bossSlam = nullptr;
  Node* tornado = nullptr;

 protected:
  void OnCreate() override {
    sound = GetComponent<AudioSource>();
    RegisterFighterHandlers();
    RegisterZombieHandlers();
    // The lookup happens at each slam, so the dust appears under wherever the club head is in that
    // frame.
    boss.animator->RegisterHandler("BossSlam", this, [this] {
      PlayAt(bossSlam, Ground(boss.bones.weaponSlot->Find("Head")));
      Sound("explosion2", 0.6f);
    });
    // Must stay sorted by time, because OnUpdate() stops at the first step that is not yet due.
    // The entry at 0.0 makes every cycle open with Reset().
    steps = {
        {0.0f, [this] { Reset(); }},
        {2.0f, [this] { fighter.animator->SetBool("IsMove", true); }},
        {4.5f,
         [this] {
           // Attack can be entered only from Idle, so the run has to end in the same step that
           // asks for the swing.
           fighter.animator->SetBool("IsMove", false);
           fighter.animator->SetBool("Attack", true);
         }},
        {6.2f, [this] { fighter.animator->SetBool("Attack2", true); }},
        {7.8f, [this] { fighter.animator->SetBool("Skill", true); }},
        {9.4f, [this] { fighter.animator->SetTrigger("Spin"); }},
        {11.2f, [this] { zombie.animator->SetBool("Attack", true); }},
        {12.3f, [this] { zombie.animator->SetBool("Attack", true); }},
        {13.4f, [this] { fighter.animator->SetBool("Defend", true); }},
        {15.4f,
         [this] {
           fighter.animator->SetBool("Defend", false);
           fighter.animator->SetBool("Victory", true);
           // The zombie has no death parameter, so its state is started by name on the base layer.
           zombie.animator->Play("Death_01", 0, 0.2f);
           Sound("punch");
         }},
        {18.0f, [this] { fighter.animator->SetBool("Dead", true); }},
    };
  }

  void OnUpdate() override {
    // Several steps may fall due in one slow frame; the loop below then runs them all in order.
    // Each step runs once per cycle.
    const float t = std::fmod(Time::TimeSinceLevelLoad(), kCycle);
    // Time going backwards means the cycle has wrapped. At 20.6 s t is about 0.1 while last is
    // near 20.5, so next returns to 0 and the Reset step runs in the same frame.
    if (t < last) next = 0;
    last = t;
    while (next < steps.size() && t >= steps[next].at) steps[next++].enter();
  }

 private:
  struct Step {
    float at;
    std::function<void()> enter;
  };

  void Reset() {
    Animator* a = fighter.animator;
    // The bools go first, so that Idle does not leave again at once on a leftover one. Victory and
    // Dead, for instance, are still true when a cycle ends.
    for (const char* p : {"IsMove", "Attack", "Attack2", "Skill", "Defend", "Victory", "Dead"}) a->SetBool(p, false);
    a->Play("Idle");
    zombie.animator->Play("IdleBattle");
  }

  void RegisterFighterHandlers() {
    Animator* a = fighter.animator;
    a->RegisterHandler("Whoosh", this, [this] { Sound("whoosh"); });
    // The showcase does no collision test: the event that opens the weapon's hit window counts as
    // the hit, always on the zombie.
    a->RegisterHandler("SetBoxTriggerWeaponTrue", this, [this] { Strike(zombie, "punch", "Hit", 1); });
    // The clip raises this event as well, but with no hit window to close there is nothing to do.
    a->RegisterHandler("SetBoxTriggerWeaponFalse", this, [] {});
    a->RegisterHandler("SetBoolAnimatorAttackFalse", this, [a] { a->SetBool("Attack", false); });
    a->RegisterHandler("SetBoolAnimatorAttackFalse2", this, [a] { a->SetBool("Attack2", false); });
    a->RegisterHandler("Slam", this, [this] {
      PlayAt(slam, Ground(fighter.bones.weaponSlot->Find("BladeTip")));
      Strike(zombie, "explosion1", "Hit", 1);
    });
    a->RegisterHandler("Gather", this, [this] { Sound("magic_whoosh"); });
    a->RegisterHandler("CastRelease", this, [this] {
      // The effect appears under the target and not the caster. The reaction is played directly
      // instead of through Strike(), so the skill throws no hit spark.
      PlayAt(skill, Ground(zombie.bones.hips));
      zombie.animator->Play("Hit", 1, 0.0f);
      Sound("skill");
      Sound("arcane", 0.7f);
    });
    a->RegisterHandler("SkillFalse", this, [a] { a->SetBool("Skill", false); });
    // The place is taken once, when the event fires; the tornado does not follow the fighter
    // afterwards.
    a->RegisterHandler("PlayTornadoEffect", this, [this] { PlayAt(tornado, Ground(fighter.bones.hips)); });
  }

  void RegisterZombieHandlers() {
    Animator* z = zombie.animator;
    // Alternates the reactions: an even count gives Hit1, an odd one Hit2. Two strikes per cycle
    // keep the count even at each restart, so every cycle shows both in the same order.
    z->RegisterHandler("Strike", this, [this] { Strike(fighter, "gun_hit", hitCount++ % 2 ? "Hit2" : "Hit1", 1); });
    z->RegisterHandler("AttackFalse", this, [z] { z->SetBool("Attack", false); });
  }

  // A hit lands on a character: sparks at its chest, its hit reaction, a sound.
  void Strike(Character& target, const char* clip, const char* reaction, int layer) {
    // Takes the sparks in turn, so a new hit does not cut off the one before. With three nodes the
    // fourth hit reuses the first.
    Node* spark = sparks[nextSpark++ % sparks.size()];
    // The offset is in the chest bone's own space, slightly up and forward, so the spark stays on
    // the body in any pose.
    PlayAt(spark, target.bones.chest->TransformPoint({0, 0.15f, 0.12f}));
    target.animator->Play(reaction, layer, 0.0f);
    Sound(clip);
  }

  // Keeps the node's x and z but fixes the height, so a raised weapon or hip does not lift the
  // effect off the floor. A null node gives the scene's centre.
  static glm::vec3 Ground(Node* n) {
    glm::vec3 p = n ? n->Position() : glm::vec3(0.0f);
    p.y = 0.2f;
    return p;
  }

  void Sound(const char* clip, float volume = 1.0f) {
    if (sound) sound->PlayOneShot(clip, volume);
  }

  AudioSource* sound = nullptr;
  std::vector<Step> steps;
  // Index of the first step not yet run in this cycle.
  size_t next = 0;
  float last = 0.0f;
  size_t nextSpark = 0;
  int hitCount = 0;
};

// --- the stage ---

void BuildStage() {
  RenderSettings::ambientColor = {0.46f, 0.48f, 0.6f};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.2f, 0.22f, 0.32f};
  // The farthest pillar stands about 13 units from the camera, so fog starts just behind it and
  // fades only the floor beyond.
  RenderSettings::fogStart = 14.0f;
  RenderSettings::fogEnd = 45.0f;
  RenderSettings::shadows = RenderSettings::Shadows::All;
  RenderSettings::shadowDistance = 25.0f;
  RenderSettings::antiAliasing = 4;

  Node* sun = Node::Create("Sun");
  sun->SetEulerAngles({52, -30, 0});
  Light* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.92f, 0.8f};
  light->intensity = 0.95f;
  light->shadowStrength = 0.7f;

  Node* cam = Node::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0.4f, 2.1f, -6.4f});
  // Aims from the position set above, so it must come after it.
  cam->LookAt({0.7f, 1.35f, 0.9f});
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 44.0f;
  camera->backgroundColor = Rgb(0x2a2f45);

  Node* post = Node::Create("PostProcessing");
  auto* volume = post->AddComponent<PostProcessVolume>();
  volume->bloom.enabled = true;
  volume->bloom.intensity = 1.1f;
  volume->bloom.threshold = 0.85f;
  volume->vignette.enabled = true;
  volume->vignette.intensity = 0.38f;
  volume->ambientOcclusion.enabled = true;

  Node* stage = Node::Create("Stage");
  Prop("Floor", Mesh::Plane({60, 60}, 1), Rgb(0x3d4a3a), {0, 0, 0}, stage);
  Prop("RingRim", Mesh::Cylinder(5.4f, 0.24f, 28), Rgb(0x6f6659), {0, 0.12f, 0}, stage);
  Prop("Ring", Mesh::Cylinder(5.0f, 0.3f, 28), Rgb(0x9c8f78), {0, 0.15f, 0}, stage);
  // The glowing disc is wider than the rune laid over it, 1.45 against 1.3, so only a thin band
  // shows. The rune's top is 0.003 higher, which keeps the two faces from flickering through each
  // other.
  Prop("RuneRim", Mesh::Cylinder(1.45f, 0.02f, 24), Rgb(0x3c6f8a), {0.05f, 0.305f, 0.3f}, stage, {},
       glm::vec3(0.02f, 0.1f, 0.16f));
  Prop("Rune", Mesh::Cylinder(1.3f, 0.024f, 24), Rgb(0x857a66), {0.05f, 0.306f, 0.3f}, stage);
  // Pillars with braziers behind the fighters (the camera looks from -Z).
  for (int i = 0; i < 5; ++i) {
    // Angles run -10, 40, 90, 140 and 190 degrees, a half circle on the far side. The third pillar
    // lands at about (0, 0, 6.8), directly behind the ring.
    const float a = glm::radians(-10.0f + 50.0f * static_cast<float>(i));
    const glm::vec3 p(6.2f * std::cos(a), 0, 6.2f * std::sin(a) + 0.6f);
    Node* pillar = Node::Create("Pillar", stage);
    pillar->SetPosition(p);
    Prop("Column", Mesh::Cylinder(0.4f, 3.2f, 8), Rgb(0x9d9384), {0, 1.6f, 0}, pillar);
    // Turned upside down so the cone opens upward like a bowl, with the flame sphere resting in
    // it.
    Prop("Brazier", Mesh::Cone(0.5f, 0.4f, 8), Rgb(0x5b5148), {0, 3.35f, 0}, pillar, {180, 0, 0});
    Prop("Flame", Mesh::Sphere(0.26f, 8, 6), Rgb(0xffb347), {0, 3.62f, 0}, pillar, {}, glm::vec3(1.0f, 0.6f, 0.2f));
    Scene::BuildScope build;
    Node* fireNode = Node::Create("Fire", pillar);
    fireNode->SetLocalPosition({0, 3.6f, 0});
    // Built without AddSystem(), which would switch looping off; the braziers have to keep
    // burning.
    PS* fire = fireNode->AddComponent<PS>();
    fire->rateOverTime = 60.0f;
    fire->shape = PS::Shape::Cone;
    fire->angle = 10.0f;
    fire->radius = 0.2f;
    fire->startSpeed = {0.8f, 1.6f};
    fire->startLifetime = {0.35f, 0.7f};
    fire->startSize = {0.3f, 0.55f};
    fire->simulationSpace = PS::Space::World;
    fire->startColor = Rgb(0xffd27a);
    fire->startColorAlt = Rgb(0xff8a3a);
    fire->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, Rgb(0xff3010, 0.0f)}};
    fire->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.3f}};
  }
}

void BuildAnimShowcase() {
  BuildStage();
  HumanoidRig::Colors hero;
  hero.shirt = Rgb(0xc0392b);
  hero.pants = Rgb(0x2c3e63);
  hero.boots = Rgb(0x5a3a22);
  hero.accent = Rgb(0xf0c040);
  hero.hair = Rgb(0x3a2414);
  // The ring's top is at 0.3, hence the height. A yaw of 110 turns the fighter toward the zombie
  // and a little past it to the camera; the zombie mirrors this with -110.
  Character fighter = MakeCharacter("Fighter", {-1.05f, 0.3f, 0.3f}, 110.0f, HumanoidRig::Proportions::Human(), hero,
                                    FighterController());
  AddSword(fighter.bones.weaponSlot);
  AddShield(fighter.bones.offHandSlot);

  HumanoidRig::Colors rot;
  rot.skin = Rgb(0x8fae7a);
  rot.shirt = Rgb(0x56675a);
  rot.pants = Rgb(0x4a463a);
  rot.boots = Rgb(0x3a342c);
  rot.accent = Rgb(0x6b5a3a);
  rot.hair = Rgb(0x44523c);
  rot.eyes = Rgb(0xff4030);
  Character zombie = MakeCharacter("Zombie", {1.15f, 0.3f, 0.3f}, -110.0f, HumanoidRig::Proportions::Zombie(), rot,
                                   ZombieController());

  HumanoidRig::Colors brute;
  brute.skin = Rgb(0x9a5a4a);
  brute.shirt = Rgb(0x3b3f48);
  brute.pants = Rgb(0x2a2a30);
  brute.boots = Rgb(0x1f1f24);
  brute.accent = Rgb(0xb08d57);
  brute.hair = Rgb(0x1a1a1a);
  brute.eyes = Rgb(0xffe060);
  brute.shoulderPads = true;
  Character boss =
      MakeCharacter("Boss", {3.3f, 0.3f, 3.2f}, -145.0f, HumanoidRig::Proportions::Boss(), brute, BossController());
  AddClub(boss.bones.weaponSlot);

  std::vector<Node*> sparks;
  for (const char* name : {"HitSpark1", "HitSpark2", "HitSpark3"}) sparks.push_back(MakeHitSpark(name));
  Node* skill = MakeSkillEffect();
  Node* slam = MakeShockwave("SlamEffect", 1.0f);
  Node* bossSlam = MakeShockwave("BossSlamEffect", 1.6f);
  Node* tornado = MakeTornado();

  // AddComponent comes before the fields are assigned, yet OnCreate() reads the animators. The
  // scope has to surround both, so that the director starts with its fields filled.
  Scene::BuildScope build;
  Node* director = Node::Create("Showcase");
  director->AddComponent<AudioSource>();
  auto* d = director->AddComponent<AnimShowcaseDirector>();
  d->fighter = fighter;
  d->zombie = zombie;
  d->boss = boss;
  d->sparks = sparks;
  d->skill = skill;
  d->slam = slam;
  d->bossSlam = bossSlam;
  d->tornado = tornado;
}

// Registers the scene while the program's globals are initialised, so no other code has to call in
// here. The comma expression only turns the call into a value the constant can hold.
const bool registered = (Scene::RegisterScene("AnimShowcase", BuildAnimShowcase), true);

}  // namespace
}  // namespace arena::showcase
