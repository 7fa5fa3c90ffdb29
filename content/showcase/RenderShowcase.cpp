/*
 * Builds a lit 3D scene entirely in code and offers it to the scene system under a name. A static
 * initializer hands over the build function, which fills the global render settings and then
 * creates the cameras, the arena and the props. Prop makes most of the static nodes, while two
 * small components move the orbs and the trophy as the scene runs. The builders pass nothing to
 * each other and agree only through fixed coordinates, such as the ring's top at y = 0.34, on
 * which the fighters and the plinth stand.
 */
#include "content/showcase/RenderShowcase.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSettings.h"

namespace arena::showcase {
namespace {

// Turns its node about world Y.
class Spin : public Component {
 public:
  explicit Spin(float degreesPerSecond) : speed(degreesPerSecond) {}
  float speed;

 protected:
  // Scaling by the frame time keeps the rate independent of the frame rate: at 45 degrees per
  // second a full turn takes 8 seconds.
  void OnUpdate() override { GetNode()->Rotate({0, speed * Time::DeltaTime(), 0}); }
};

// Bobs its node up and down around where it started.
class Bob : public Component {
 public:
  explicit Bob(float phase) : phase(phase) {}
  float phase;

 protected:
  // The resting position is read once here, so the node has to be placed before the component
  // starts.
  void OnStart() override { base = GetNode()->LocalPosition(); }
  void OnUpdate() override {
    // The factor 2 gives a period of pi seconds, about 3.1. The phase is in radians and shifts one
    // node against another.
    const float t = float(Time::GameTime()) * 2.0f + phase;
    // The offset is added to the stored base, not to the current position, so the motion can't
    // drift.
    GetNode()->SetLocalPosition(base + glm::vec3(0, 0.25f * std::sin(t), 0));
  }

 private:
  glm::vec3 base{0.0f};
};

// Unpacks 0xRRGGBB into channels from 0 to 1: 0xffd24a holds 255, 210 and 74, which gives about
// 1.0, 0.82 and 0.29.
glm::vec4 Rgb(int hex) { return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1}; }

MeshRenderer* Prop(const char* name, std::shared_ptr<Mesh> mesh, const glm::vec4& color, const glm::vec3& position,
                   const glm::vec3& euler = {}, Node* parent = nullptr) {
  Node* node = Node::Create(name, parent);
  node->SetLocalPosition(position);
  node->SetLocalEulerAngles(euler);
  Material m;
  m.color = color;
  return node->AddComponent<MeshRenderer>(std::move(mesh), m);
}

// A fighter built from merged parts: body, head, arms, a hat and a weapon.
std::shared_ptr<Mesh> FighterMesh(const glm::vec4& body, const glm::vec4& trim) {
  // Each part's colour goes into the merged mesh, so one renderer draws the whole fighter, and
  // another colour scheme needs another mesh.
  auto mesh = std::make_shared<Mesh>();
  const glm::vec4 skin = Rgb(0xf1c27d);
  // Raised by half its height of 1.5, which puts the mesh's origin at the feet.
  mesh->Append(*Mesh::Capsule(0.42f, 1.5f), glm::translate(glm::mat4(1), {0, 0.75f, 0}), body);
  mesh->Append(*Mesh::Sphere(0.32f, 12, 8), glm::translate(glm::mat4(1), {0, 1.78f, 0}), skin);
  mesh->Append(*Mesh::Cone(0.36f, 0.45f, 10), glm::translate(glm::mat4(1), {0, 2.18f, 0}), trim);
  for (float side : {-1.0f, 1.0f}) {
    glm::mat4 arm = glm::translate(glm::mat4(1), {side * 0.55f, 1.0f, 0});
    // glm::rotate multiplies on the right, so the arm is turned about its own centre first and
    // moved out afterwards. The sign of side mirrors both the offset and the tilt of 0.35 radians,
    // about 20 degrees.
    arm = glm::rotate(arm, side * 0.35f, glm::vec3(0, 0, 1));
    mesh->Append(*Mesh::Capsule(0.13f, 0.85f, 8), arm, skin);
  }
  glm::mat4 blade = glm::translate(glm::mat4(1), {0.72f, 1.2f, 0.25f});
  blade = glm::rotate(blade, 0.5f, glm::vec3(1, 0, 0));
  mesh->Append(*Mesh::Box({0.08f, 1.2f, 0.14f}), blade, Rgb(0xd9dde3));
  return mesh;
}

void BuildLightAndSettings() {
  RenderSettings::ambientColor = {0.42f, 0.46f, 0.56f};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.66f, 0.78f, 0.9f};
  // The main camera is about 23 units from the point it looks at, so the middle of the ring stays
  // clear of the fog.
  RenderSettings::fogStart = 25.0f;
  RenderSettings::fogEnd = 90.0f;
  RenderSettings::shadows = RenderSettings::Shadows::All;
  RenderSettings::shadowDistance = 45.0f;
  RenderSettings::antiAliasing = 4;

  Node* sun = Node::Create("Sun");
  sun->SetEulerAngles({48, -38, 0});
  Light* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.93f, 0.8f};
  light->intensity = 0.9f;
  light->shadowStrength = 0.8f;
}

void BuildCameras() {
  Node* main = Node::Create("Main Camera");
  main->SetTag("MainCamera");
  main->SetPosition({-3.0f, 10.5f, -19.5f});
  main->LookAt({0.3f, 0.6f, 1.2f});
  Camera* cam = main->AddComponent<Camera>();
  cam->fieldOfView = 42.0f;
  cam->backgroundColor = glm::vec4(0.55f, 0.72f, 0.9f, 1.0f);
  cam->farClipPlane = 200.0f;

  // The mini-map: a white frame (a camera that only clears) under a top-down view.
  Node* frame = Node::Create("MiniMapFrame");
  Camera* border = frame->AddComponent<Camera>();
  // The height is scaled by 16/9 to make the frame square on a 16:9 window: at 1920 by 1080 it is
  // 384 pixels each way.
  border->rect = {0.775f, 0.025f, 0.2f, 0.2f * 16.0f / 9.0f};
  border->backgroundColor = {0.96f, 0.96f, 0.92f, 1.0f};
  border->cullingMask = 0;
  border->depth = 1;
  border->allowPostProcessing = false;
  border->allowShadows = false;

  Node* mini = Node::Create("MiniMapCamera");
  mini->SetPosition({0, 40, 0});
  mini->SetEulerAngles({90, 0, 0});
  Camera* map = mini->AddComponent<Camera>();
  map->orthographic = true;
  map->orthographicSize = 13.0f;
  const float pad = 0.004f;
  // The same rectangle shrunk by the pad on each side, again with vertical parts scaled by 16/9,
  // so the visible border is equally thick all round: about 7.7 pixels at 1920 by 1080.
  map->rect = {0.775f + pad, 0.025f + pad * 16 / 9, 0.2f - 2 * pad, (0.2f - 2 * pad) * 16.0f / 9.0f};
  map->backgroundColor = Rgb(0x2d3a4a);
  map->depth = 2;
  map->allowPostProcessing = false;

  Node* volumeNode = Node::Create("PostProcessing");
  auto* post = volumeNode->AddComponent<PostProcessVolume>();
  post->vignette.enabled = true;
  post->vignette.intensity = 0.42f;
  post->ambientOcclusion.enabled = true;
  post->ambientOcclusion.intensity = 1.3f;
  post->ambientOcclusion.radius = 0.7f;
  post->bloom.enabled = true;
  post->bloom.intensity = 1.0f;
  post->bloom.threshold = 0.9f;
  post->depthOfField.enabled = true;
  post->depthOfField.focusDistance = 21.0f;
  post->depthOfField.focusRange = 16.0f;
  post->depthOfField.maxBlur = 0.7f;
  post->motionBlur.enabled = true;
  post->chromaticAberration.enabled = true;
  post->chromaticAberration.intensity = 0.15f;
}

void BuildArena() {
  Node* arena = Node::Create("Arena");
  Prop("Floor", Mesh::Plane({60, 60}, 1), Rgb(0x8fbf6a), {0, 0, 0}, {}, arena);
  // The fighting ring: a raised stone disc with a darker rim.
  Prop("RingRim", Mesh::Cylinder(9.3f, 0.3f, 24), Rgb(0x8a8174), {0, 0.15f, 0}, {}, arena);
  // Its top is 0.04 above the rim's, so the two discs never share a surface that would flicker.
  Prop("Ring", Mesh::Cylinder(8.6f, 0.34f, 24), Rgb(0xcdbd9a), {0, 0.17f, 0}, {}, arena);
  for (int i = 0; i < 8; ++i) {
    // The half step puts the pillars at 22.5, 67.5 degrees and so on, which keeps them off the X
    // and Z axes.
    const float a = glm::two_pi<float>() * (i + 0.5f) / 8.0f;
    const glm::vec3 p(10.6f * std::cos(a), 0, 10.6f * std::sin(a));
    Node* pillar = Node::Create("Pillar", arena);
    pillar->SetPosition(p);
    Material stone;
    stone.color = Rgb(0xb7ad9c);
    // Lifting the node by half the pillar's height moves its origin to the pillar's middle. The
    // cap and orb offsets below count from there: 2.15 is 4.15 above the ground.
    pillar->AddComponent<MeshRenderer>(Mesh::Cylinder(0.55f, 4.0f, 8), stone)->GetNode()->Translate({0, 2.0f, 0});
    Prop("Cap", Mesh::Box({1.5f, 0.35f, 1.5f}), Rgb(0x9d9282), {0, 2.15f, 0}, {0, 22.5f, 0}, pillar);
    Node* orb = Node::Create("Orb", pillar);
    orb->SetLocalPosition({0, 2.85f, 0});
    // The index serves as the phase, so neighbouring orbs bob out of step.
    orb->AddComponent<Bob>(float(i));
    Material glow;
    glow.color = i % 2 ? Rgb(0x7fe8ff) : Rgb(0xffc45c);
    glow.emissive = glm::vec3(glow.color) * 0.9f;
    auto* r = orb->AddComponent<MeshRenderer>(Mesh::Sphere(0.32f, 10, 7), glow);
    r->castShadows = false;
  }
  // Trees outside the ring: cones on trunks.
  const glm::vec3 trees[] = {{-17, 0, 6}, {-14, 0, 15}, {15, 0, 13}, {19, 0, 2}, {-20, 0, -6}, {6, 0, 20}, {-6, 0, 21}};
  for (const glm::vec3& t : trees) {
    Node* tree = Node::Create("Tree", arena);
    tree->SetPosition(t);
    Prop("Trunk", Mesh::Cylinder(0.3f, 1.6f, 6), Rgb(0x7a5236), {0, 0.8f, 0}, {}, tree);
    // The yaw comes from the tree's own position, so the cones differ from tree to tree yet look
    // the same on each run.
    Prop("Leaves", Mesh::Cone(1.7f, 3.4f, 7), Rgb(0x3f8f4f), {0, 3.1f, 0}, {0, t.x * 7, 0}, tree);
    Prop("Top", Mesh::Cone(1.2f, 2.4f, 7), Rgb(0x4fa35c), {0, 4.5f, 0}, {0, t.z * 5, 0}, tree);
  }
}

void BuildProps() {
  Node* props = Node::Create("Props");
  struct Crate {
    glm::vec3 position;
    glm::vec3 size;
    float yaw;
    int color;
  };
  // The second crate rests on the first: 0.9 + 0.7 and 2.05 - 0.45 both give 1.6. A change to
  // either size or height must keep this sum.
  const Crate crates[] = {{{-4.5f, 0.9f, 2.5f}, {1.4f, 1.4f, 1.4f}, 20, 0xc8893f},
                          {{-4.1f, 2.05f, 2.7f}, {0.9f, 0.9f, 0.9f}, 55, 0xd9a15a},
                          {{4.8f, 0.85f, 3.5f}, {1.3f, 1.3f, 1.3f}, -15, 0x6d8fc7},
                          {{5.6f, 0.7f, 1.2f}, {1.0f, 1.0f, 1.0f}, 35, 0xe06c5a},
                          {{-1.2f, 0.6f, 6.0f}, {2.6f, 0.8f, 0.8f}, 80, 0x9b7bc9},
                          {{2.0f, 0.75f, -3.8f}, {1.1f, 1.1f, 1.1f}, 10, 0xe8c547}};
  for (const Crate& c : crates) Prop("Crate", Mesh::Box(c.size), Rgb(c.color), c.position, {0, c.yaw, 0}, props);

  struct Fighter {
    glm::vec3 position;
    float yaw;
    int body, trim;
  };
  const Fighter fighters[] = {{{-1.6f, 0.34f, 0.5f}, 30, 0xd94a3d, 0x2c2c34},
                              {{1.8f, 0.34f, 1.2f}, -150, 0x3d7bd9, 0xf0d04c},
                              {{0.2f, 0.34f, 3.6f}, 180, 0x4cb86a, 0x6b3d1f}};
  // White is passed as the material colour because the fighter's colours are already in its mesh.
  for (const Fighter& f : fighters) {
    MeshRenderer* r =
        Prop("Fighter", FighterMesh(Rgb(f.body), Rgb(f.trim)), glm::vec4(1), f.position, {0, f.yaw, 0}, props);
    (void)r;
  }
  // A spinning trophy on a plinth in the middle of the ring.
  Node* plinth = Node::Create("Plinth", props);
  plinth->SetPosition({0, 0.34f, -0.8f});
  Prop("Base", Mesh::Cylinder(0.5f, 0.5f, 8), Rgb(0x57534e), {0, 0.25f, 0}, {}, plinth);
  Node* trophy = Node::Create("Trophy", plinth);
  trophy->SetLocalPosition({0, 1.0f, 0});
  trophy->AddComponent<Spin>(45.0f);
  Material gold;
  gold.color = Rgb(0xffd24a);
  gold.emissive = {0.25f, 0.18f, 0.02f};
  trophy->AddComponent<MeshRenderer>(Mesh::Box({0.6f, 0.6f, 0.6f}), gold);
  trophy->SetLocalEulerAngles({35, 0, 45});
}

}  // namespace

void BuildRenderShowcase() {
  BuildLightAndSettings();
  BuildCameras();
  BuildArena();
  BuildProps();
}

namespace {
// The comma expression runs the registration while this file's globals are initialised and then
// yields true; the variable exists only to trigger it.
const bool registered = (Scene::RegisterScene("RenderShowcase", BuildRenderShowcase), true);
}  // namespace

}  // namespace arena::showcase
