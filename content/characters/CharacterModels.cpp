/*
 * Builds the visible fighter models out of simple shapes and answers questions about them, such as
 * name, height and weapon volume. Looks holds one row per character id, and nearly every answer is
 * read from that row; the descriptions sit in a separate array in the same order. To build a
 * model, HumanoidRig makes the body and returns its bones, then headgear, weapon and off-hand item
 * are hung on those bones. Body and gear both go through MakePart. Ids are clamped before each
 * lookup, so an id out of range shows the first or last character.
 */
#include "content/characters/CharacterModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/anim/HumanoidRig.h"
#include "platform/core/Node.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"

namespace arena {
namespace {
using Part = HumanoidRig::Part;
using Shape = HumanoidRig::Part::Shape;

// Maps 0..255 to 0..1 with full opacity, so 51 becomes 0.2.
glm::vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Turns a part record into a visible node under its bone (nothing without a renderer).
void MakePart(Node* bone, const Part& part) {
  Node* node = Node::Create(part.name, bone);
  node->SetLocalPosition(part.position);
  node->SetLocalEulerAngles(part.rotation);
  // Stays null unless a case below fills it, so a new Shape needs its own case here.
  std::shared_ptr<Mesh> mesh;
  switch (part.shape) {  // shared shapes: every copy of a fighter shows the same meshes
    case Shape::Box: mesh = MeshCache::Shape(MeshCache::Kind::Box, part.size); break;
    case Shape::Sphere: mesh = MeshCache::Shape(MeshCache::Kind::Sphere, part.size, 10, 7); break;
    case Shape::Capsule: mesh = MeshCache::Shape(MeshCache::Kind::Capsule, part.size, 10); break;
    case Shape::Cylinder: mesh = MeshCache::Shape(MeshCache::Kind::Cylinder, part.size, 10); break;
    case Shape::Cone: mesh = MeshCache::Shape(MeshCache::Kind::Cone, part.size, 10); break;
  }
  // The colour goes into the material and not the mesh, so parts of equal shape and size can share
  // one mesh and still differ in colour.
  Material material;
  material.color = part.color;
  node->AddComponent<MeshRenderer>(mesh, material);
}

// Packs its arguments into the same record the rig uses, so gear and body parts are made alike.
// Position and rotation are relative to the bone, the rotation in degrees.
void Add(Node* bone, const char* name, Shape shape, glm::vec3 size, glm::vec3 position, glm::vec4 color,
         glm::vec3 rotation = glm::vec3(0.0f)) {
  Part p;
  p.name = name;
  p.shape = shape;
  p.size = size;
  p.position = position;
  p.rotation = rotation;
  p.color = color;
  MakePart(bone, p);
}

enum class Headgear { None, Helmet, HornedHelmet, WizardHat, Hood, Crown, Headband, Kabuto, Bandana, Topknot };
// Two switches depend on this list: BuildWeapon for the looks and WeaponVolume for the volume. A
// kind missing from the first shows no weapon, and one missing from the second gets a default
// volume.
enum class WeaponKind { Sword, GreatAxe, Daggers, Staff, Katana, Hammer, Spear, Nodachi, Javelin, Wand, Axe, Mace };
enum class OffHand { None, Shield, RoundShield, TowerShield, Dagger, Orb };

// One row of the table in Looks. The rows are filled by position, so reordering fields means
// reordering every row; metal, grip and trim share a type, and a swap among them would still
// compile.
struct Look {
  const char* name;
  HumanoidRig::Proportions body;
  HumanoidRig::Colors colors;
  Headgear head;
  WeaponKind weapon;
  OffHand offHand;
  // Also colours the crown's gem and the off-hand dagger and orb.
  glm::vec4 metal;  // blade, head of the weapon
  glm::vec4 grip;   // handle
  // Also the character's signature colour, and the colour of details such as the hammer's band.
  glm::vec4 trim;   // headgear, shield face
};

// The arguments are all floats, so their order matters. Knight leaves out the scale and gets 1.0,
// while Brute passes 1.1.
HumanoidRig::Proportions Body(float bulk, float shoulders, float arms, float legs, float head, float scale = 1.0f) {
  HumanoidRig::Proportions p;
  p.bulk = bulk;
  p.shoulderWidth = shoulders;
  p.armLength = arms;
  p.legLength = legs;
  p.headSize = head;
  p.scale = scale;
  return p;
}

// Six colours of one type stand in a row, so a swapped pair compiles and shows only on the model.
HumanoidRig::Colors Colors(glm::vec4 skin, glm::vec4 shirt, glm::vec4 pants, glm::vec4 boots, glm::vec4 accent,
                           glm::vec4 hair, bool pads) {
  HumanoidRig::Colors c;
  c.skin = skin;
  c.shirt = shirt;
  c.pants = pants;
  c.boots = boots;
  c.accent = accent;
  c.hair = hair;
  c.shoulderPads = pads;
  return c;
}

const std::array<Look, CharacterModels::kCount>& Looks() {
  const glm::vec4 fair = Rgb(238, 196, 160), tan = Rgb(205, 150, 110), dark = Rgb(140, 95, 65);
  const glm::vec4 steel = Rgb(200, 206, 214), gold = Rgb(235, 190, 60), wood = Rgb(120, 78, 40);
  // Built once, on the first call, so references to rows and their names stay valid until the
  // program ends. The row index is the character id, and Description relies on the same order. Too
  // many rows fail to compile, but a missing one would be left with a null name.
  static const std::array<Look, CharacterModels::kCount> looks = {{
      {"Knight", Body(1.05f, 1.05f, 1.0f, 1.0f, 1.0f),
       Colors(fair, Rgb(40, 80, 170), Rgb(60, 64, 80), Rgb(70, 70, 80), steel, Rgb(90, 60, 30), true), Headgear::Helmet,
       WeaponKind::Sword, OffHand::Shield, steel, wood, Rgb(40, 80, 170)},
      {"Barbarian", Body(1.35f, 1.25f, 1.05f, 0.95f, 0.95f, 1.06f),
       Colors(tan, Rgb(150, 40, 30), Rgb(90, 60, 35), Rgb(70, 45, 25), Rgb(200, 160, 90), Rgb(150, 60, 20), false),
       Headgear::Headband, WeaponKind::GreatAxe, OffHand::None, steel, wood, Rgb(150, 40, 30)},
      {"Ranger", Body(0.85f, 0.92f, 1.0f, 1.06f, 0.98f),
       Colors(fair, Rgb(50, 120, 55), Rgb(80, 70, 45), Rgb(60, 45, 30), Rgb(150, 120, 60), Rgb(170, 110, 50), false),
       Headgear::Hood, WeaponKind::Daggers, OffHand::Dagger, steel, Rgb(60, 45, 30), Rgb(40, 95, 45)},
      {"Mage", Body(0.85f, 0.9f, 0.98f, 1.0f, 1.05f),
       Colors(fair, Rgb(110, 50, 170), Rgb(80, 40, 130), Rgb(50, 30, 70), gold, Rgb(220, 220, 230), false),
       Headgear::WizardHat, WeaponKind::Staff, OffHand::Orb, Rgb(90, 220, 255), wood, Rgb(110, 50, 170)},
      {"Ninja", Body(0.88f, 0.95f, 1.0f, 1.05f, 0.95f),
       Colors(tan, Rgb(30, 30, 38), Rgb(25, 25, 32), Rgb(20, 20, 25), Rgb(200, 30, 40), Rgb(20, 20, 20), false),
       Headgear::Bandana, WeaponKind::Katana, OffHand::None, steel, Rgb(30, 30, 30), Rgb(200, 30, 40)},
      {"Brute", Body(1.5f, 1.3f, 1.08f, 0.92f, 0.9f, 1.1f),
       Colors(dark, Rgb(230, 120, 30), Rgb(70, 50, 40), Rgb(50, 35, 25), Rgb(80, 80, 80), Rgb(30, 20, 15), true),
       Headgear::None, WeaponKind::Hammer, OffHand::None, Rgb(120, 120, 130), wood, Rgb(230, 120, 30)},
      {"Monk", Body(0.95f, 1.0f, 1.02f, 1.0f, 1.0f),
       Colors(tan, Rgb(240, 160, 30), Rgb(200, 110, 20), Rgb(110, 70, 35), Rgb(150, 40, 30), Rgb(40, 30, 20), false),
       Headgear::Topknot, WeaponKind::Spear, OffHand::None, Rgb(230, 230, 220), Rgb(150, 40, 30), Rgb(240, 160, 30)},
      {"Samurai", Body(1.05f, 1.1f, 1.0f, 1.0f, 1.0f),
       Colors(fair, Rgb(170, 25, 30), Rgb(40, 40, 50), Rgb(30, 30, 35), gold, Rgb(20, 20, 20), true), Headgear::Kabuto,
       WeaponKind::Nodachi, OffHand::None, steel, Rgb(40, 20, 20), Rgb(170, 25, 30)},
      {"Scout", Body(0.82f, 0.9f, 1.04f, 1.12f, 0.95f, 1.02f),
       Colors(fair, Rgb(240, 210, 40), Rgb(60, 90, 140), Rgb(90, 60, 40), Rgb(60, 90, 140), Rgb(220, 180, 90), false),
       Headgear::None, WeaponKind::Javelin, OffHand::None, steel, Rgb(240, 210, 40), Rgb(240, 210, 40)},
      {"Sorceress", Body(0.82f, 0.88f, 0.98f, 1.04f, 1.02f),
       Colors(fair, Rgb(20, 160, 160), Rgb(20, 90, 110), Rgb(30, 50, 60), Rgb(230, 230, 255), Rgb(240, 240, 250),
              false),
       Headgear::Crown, WeaponKind::Wand, OffHand::Orb, Rgb(160, 255, 240), Rgb(230, 230, 255), Rgb(20, 160, 160)},
      {"Viking", Body(1.25f, 1.15f, 1.02f, 0.96f, 1.0f, 1.04f),
       Colors(fair, Rgb(110, 120, 130), Rgb(90, 70, 50), Rgb(60, 45, 30), Rgb(170, 130, 70), Rgb(230, 150, 50), false),
       Headgear::HornedHelmet, WeaponKind::Axe, OffHand::RoundShield, steel, wood, Rgb(150, 30, 30)},
      {"Paladin", Body(1.12f, 1.1f, 1.0f, 1.0f, 1.0f),
       Colors(fair, Rgb(240, 240, 235), Rgb(200, 170, 80), Rgb(160, 130, 60), gold, Rgb(200, 160, 90), true),
       Headgear::Crown, WeaponKind::Mace, OffHand::TowerShield, gold, Rgb(240, 240, 235), gold},
  }};
  return looks;
}

// With the twelve rows of Looks, -1 becomes 0 (Knight) and 12 becomes 11 (Paladin).
int Clamped(int id) { return std::clamp(id, 0, CharacterModels::kCount - 1); }

// --- headgear, on the head bone: the skull spans about y 0.04..0.30 ---
void BuildHeadgear(Node* head, const Look& look) {
  // Parts that take neither of these, nor a colour from the row, have a fixed colour that is the
  // same on every character wearing them.
  const glm::vec4 c = look.trim, m = look.metal;
  switch (look.head) {
    case Headgear::None: break;
    case Headgear::Helmet:
      // Spans y 0.14 to 0.34, so it closes over the top of the skull at 0.30.
      Add(head, "Helm", Shape::Box, {0.27f, 0.2f, 0.27f}, {0, 0.24f, 0}, Rgb(190, 196, 204));
      // Reaches z 0.16, past the helm's front at 0.135; further back it would vanish inside the
      // helm.
      Add(head, "Visor", Shape::Box, {0.24f, 0.05f, 0.04f}, {0, 0.2f, 0.14f}, Rgb(40, 40, 50));
      Add(head, "Plume", Shape::Box, {0.04f, 0.12f, 0.2f}, {0, 0.38f, -0.02f}, c);
      break;
    case Headgear::HornedHelmet:
      Add(head, "Helm", Shape::Sphere, {0.29f, 0.29f, 0.29f}, {0, 0.26f, 0}, Rgb(150, 155, 160));
      // The opposite tilts mirror the horns: +50 about Z leans the left one toward -X, and -50
      // leans the right one toward +X.
      Add(head, "HornL", Shape::Cone, {0.07f, 0.22f, 0.07f}, {-0.17f, 0.34f, 0}, Rgb(240, 230, 200), {0, 0, 50});
      Add(head, "HornR", Shape::Cone, {0.07f, 0.22f, 0.07f}, {0.17f, 0.34f, 0}, Rgb(240, 230, 200), {0, 0, -50});
      Add(head, "Beard", Shape::Box, {0.2f, 0.14f, 0.06f}, {0, 0.08f, 0.13f}, look.colors.hair);
      break;
    case Headgear::WizardHat:
      Add(head, "Brim", Shape::Cylinder, {0.42f, 0.03f, 0.42f}, {0, 0.3f, 0}, c);
      Add(head, "Cone", Shape::Cone, {0.26f, 0.38f, 0.26f}, {0, 0.5f, -0.02f}, c, {-10, 0, 0});
      // Cones point along +Y, so the half turn about X makes the beard taper downward.
      Add(head, "Beard", Shape::Cone, {0.16f, 0.2f, 0.08f}, {0, 0.02f, 0.13f}, look.colors.hair, {180, 0, 0});
      break;
    case Headgear::Hood:
      Add(head, "Hood", Shape::Box, {0.3f, 0.3f, 0.3f}, {0, 0.2f, -0.02f}, c);
      Add(head, "HoodTip", Shape::Cone, {0.14f, 0.16f, 0.14f}, {0, 0.3f, -0.16f}, c, {-70, 0, 0});
      Add(head, "Mask", Shape::Box, {0.25f, 0.08f, 0.04f}, {0, 0.1f, 0.14f}, Rgb(50, 60, 40));
      break;
    case Headgear::Crown:
      Add(head, "Crown", Shape::Cylinder, {0.27f, 0.08f, 0.27f}, {0, 0.33f, 0}, Rgb(235, 195, 60));
      for (int i = 0; i < 4; ++i) {
        // The angles are 45, 135, 225 and 315 degrees, which puts the points at x and z of plus or
        // minus 0.078. The front centre stays free for the gem.
        const float a = glm::radians(45.0f + 90.0f * i);
        Add(head, "CrownPoint", Shape::Cone, {0.05f, 0.08f, 0.05f}, {0.11f * std::sin(a), 0.4f, 0.11f * std::cos(a)},
            Rgb(235, 195, 60));
      }
      Add(head, "Gem", Shape::Sphere, {0.05f, 0.05f, 0.05f}, {0, 0.33f, 0.14f}, m);
      break;
    case Headgear::Headband:
      Add(head, "Band", Shape::Box, {0.27f, 0.04f, 0.27f}, {0, 0.24f, 0}, c);
      Add(head, "Mane", Shape::Box, {0.26f, 0.22f, 0.08f}, {0, 0.18f, -0.14f}, look.colors.hair);
      Add(head, "Beard", Shape::Box, {0.2f, 0.1f, 0.06f}, {0, 0.07f, 0.13f}, look.colors.hair);
      break;
    case Headgear::Kabuto:
      Add(head, "Helm", Shape::Cylinder, {0.32f, 0.12f, 0.32f}, {0, 0.3f, 0}, Rgb(40, 30, 30));
      Add(head, "Flare", Shape::Box, {0.4f, 0.03f, 0.3f}, {0, 0.26f, -0.02f}, c, {-8, 0, 0});
      Add(head, "Crest", Shape::Box, {0.24f, 0.14f, 0.02f}, {0, 0.42f, 0.12f}, Rgb(235, 190, 60));
      break;
    case Headgear::Bandana:
      Add(head, "Wrap", Shape::Box, {0.27f, 0.16f, 0.27f}, {0, 0.24f, 0}, look.colors.shirt);
      // Slightly wider than the wrap, 0.28 against 0.27, or it would be hidden inside it.
      Add(head, "Band", Shape::Box, {0.28f, 0.03f, 0.28f}, {0, 0.23f, 0}, c);
      Add(head, "Tail", Shape::Box, {0.03f, 0.03f, 0.22f}, {0.05f, 0.22f, -0.22f}, c, {20, 15, 0});
      Add(head, "Mask", Shape::Box, {0.25f, 0.1f, 0.04f}, {0, 0.1f, 0.14f}, look.colors.shirt);
      break;
    case Headgear::Topknot:
      // A skin-coloured cap from y 0.27 to 0.33 covers the top of the skull, and the knot sinks
      // slightly into it.
      Add(head, "Bald", Shape::Box, {0.26f, 0.06f, 0.26f}, {0, 0.3f, 0}, look.colors.skin);
      Add(head, "Knot", Shape::Sphere, {0.09f, 0.09f, 0.09f}, {0, 0.36f, -0.04f}, look.colors.hair);
      break;
  }
}

// --- weapons, on the weapon node: the grip at the origin, the blade along +Z ---
void BuildWeapon(Node* w, const Look& look) {
  const glm::vec4 m = look.metal, g = look.grip;
  switch (look.weapon) {
    case WeaponKind::Sword:
      Add(w, "Grip", Shape::Box, {0.04f, 0.04f, 0.16f}, {0, 0, 0}, g);
      Add(w, "Guard", Shape::Box, {0.22f, 0.04f, 0.04f}, {0, 0, 0.09f}, Rgb(235, 190, 60));
      // Runs from z 0.1 to 0.9. The guard ends at 0.11, so the pieces overlap and leave no gap.
      Add(w, "Blade", Shape::Box, {0.07f, 0.02f, 0.8f}, {0, 0, 0.5f}, m);
      break;
    case WeaponKind::GreatAxe:
      // Cylinders and cones are made along Y, so their length is the second size value and a turn
      // of 90 about X lays them along +Z. This haft is 1.2 long around 0.45, from z -0.15 to 1.05.
      // The other shafts and tips follow the same rule.
      Add(w, "Haft", Shape::Cylinder, {0.05f, 1.2f, 0.05f}, {0, 0, 0.45f}, g, {90, 0, 0});
      // Each half is 0.36 wide and centred 0.16 off the haft, so the two overlap by 0.04 in the
      // middle and read as one double blade.
      Add(w, "BladeL", Shape::Box, {0.36f, 0.03f, 0.3f}, {-0.16f, 0, 0.92f}, m);
      Add(w, "BladeR", Shape::Box, {0.36f, 0.03f, 0.3f}, {0.16f, 0, 0.92f}, m);
      break;
    case WeaponKind::Daggers:
      Add(w, "Grip", Shape::Box, {0.035f, 0.035f, 0.12f}, {0, 0, 0}, g);
      // After the turn the third size value, 0.03, is the blade's thickness along Y, which makes
      // the cone a flat blade.
      Add(w, "Blade", Shape::Cone, {0.07f, 0.42f, 0.03f}, {0, 0, 0.27f}, m, {90, 0, 0});
      break;
    case WeaponKind::Staff:
      Add(w, "Shaft", Shape::Cylinder, {0.05f, 1.5f, 0.05f}, {0, 0, 0.4f}, g, {90, 0, 0});
      Add(w, "Crystal", Shape::Sphere, {0.16f, 0.16f, 0.16f}, {0, 0, 1.2f}, m);
      Add(w, "Claw", Shape::Cone, {0.14f, 0.14f, 0.14f}, {0, 0, 1.1f}, look.trim, {90, 0, 0});
      break;
    case WeaponKind::Katana:
      Add(w, "Grip", Shape::Box, {0.035f, 0.035f, 0.22f}, {0, 0, 0}, g);
      Add(w, "Tsuba", Shape::Cylinder, {0.1f, 0.02f, 0.1f}, {0, 0, 0.12f}, Rgb(200, 30, 40), {90, 0, 0});
      Add(w, "Blade", Shape::Box, {0.04f, 0.015f, 0.85f}, {0, 0, 0.55f}, m);
      break;
    case WeaponKind::Hammer:
      Add(w, "Haft", Shape::Cylinder, {0.06f, 1.1f, 0.06f}, {0, 0, 0.4f}, g, {90, 0, 0});
      Add(w, "Head", Shape::Box, {0.42f, 0.26f, 0.26f}, {0, 0, 0.92f}, m);
      // Larger than the head by 0.02 in width and height, so it stands out 0.01 on each side.
      Add(w, "Band", Shape::Box, {0.44f, 0.28f, 0.06f}, {0, 0, 0.92f}, look.trim);
      break;
    case WeaponKind::Spear:
      Add(w, "Shaft", Shape::Cylinder, {0.045f, 1.7f, 0.045f}, {0, 0, 0.4f}, g, {90, 0, 0});
      // Starts at z 1.24, just before the shaft ends at 1.25. A change to the shaft's length or
      // centre must move the tip too.
      Add(w, "Tip", Shape::Cone, {0.1f, 0.28f, 0.1f}, {0, 0, 1.38f}, m, {90, 0, 0});
      Add(w, "Tassel", Shape::Box, {0.08f, 0.12f, 0.04f}, {0, -0.06f, 1.2f}, look.trim);
      break;
    case WeaponKind::Nodachi:
      Add(w, "Grip", Shape::Box, {0.04f, 0.04f, 0.3f}, {0, 0, 0}, g);
      Add(w, "Tsuba", Shape::Box, {0.12f, 0.12f, 0.02f}, {0, 0, 0.16f}, Rgb(235, 190, 60));
      Add(w, "Blade", Shape::Box, {0.05f, 0.015f, 1.15f}, {0, 0, 0.75f}, m);
      break;
    case WeaponKind::Javelin:
      Add(w, "Shaft", Shape::Cylinder, {0.035f, 1.4f, 0.035f}, {0, 0, 0.35f}, g, {90, 0, 0});
      Add(w, "Tip", Shape::Cone, {0.07f, 0.34f, 0.07f}, {0, 0, 1.2f}, m, {90, 0, 0});
      Add(w, "Fletch", Shape::Box, {0.14f, 0.02f, 0.14f}, {0, 0, -0.3f}, look.trim);
      break;
    case WeaponKind::Wand:
      Add(w, "Rod", Shape::Cylinder, {0.04f, 0.6f, 0.04f}, {0, 0, 0.22f}, g, {90, 0, 0});
      // Two equal squares, one turned by 45 degrees about the wand's axis, form a star with eight
      // points.
      Add(w, "Star", Shape::Box, {0.16f, 0.16f, 0.04f}, {0, 0, 0.56f}, m, {0, 0, 45});
      Add(w, "Star2", Shape::Box, {0.16f, 0.16f, 0.04f}, {0, 0, 0.56f}, m);
      break;
    case WeaponKind::Axe:
      Add(w, "Haft", Shape::Cylinder, {0.045f, 0.85f, 0.045f}, {0, 0, 0.3f}, g, {90, 0, 0});
      // Shifted toward +X, from -0.01 to 0.29, so the axe has a blade on one side only.
      Add(w, "Blade", Shape::Box, {0.3f, 0.03f, 0.24f}, {0.14f, 0, 0.62f}, m);
      break;
    case WeaponKind::Mace:
      Add(w, "Haft", Shape::Cylinder, {0.045f, 0.8f, 0.045f}, {0, 0, 0.3f}, g, {90, 0, 0});
      Add(w, "Head", Shape::Sphere, {0.24f, 0.24f, 0.24f}, {0, 0, 0.7f}, m);
      // Each plate passes right through the head and sticks out 0.03 at both ends, so four plates
      // at 0, 45, 90 and 135 degrees give eight flanges.
      for (int i = 0; i < 4; ++i)
        Add(w, "Flange", Shape::Box, {0.03f, 0.3f, 0.16f}, {0, 0, 0.7f}, m, {0, 0, 45.0f * i});
      break;
  }
}

// Hangs the parts straight on the slot bone without a node of their own. Shields are moved toward
// -X, and their decorations lie further that way so that they show on the outer face.
void BuildOffHand(Node* slot, const Look& look) {
  switch (look.offHand) {
    case OffHand::None: break;
    case OffHand::Shield:
      Add(slot, "Shield", Shape::Box, {0.05f, 0.5f, 0.38f}, {-0.06f, -0.05f, 0.05f}, look.trim);
      Add(slot, "Boss", Shape::Sphere, {0.1f, 0.1f, 0.1f}, {-0.09f, -0.05f, 0.05f}, Rgb(235, 190, 60));
      break;
    case OffHand::RoundShield:
      // The quarter turn about Z lays the cylinder's axis along X, so the disc faces sideways.
      Add(slot, "Shield", Shape::Cylinder, {0.56f, 0.05f, 0.56f}, {-0.07f, -0.05f, 0.04f}, Rgb(120, 78, 40),
          {0, 0, 90});
      // In spite of its name this is a small disc in the middle of the shield, 0.2 across against
      // 0.56, standing 0.03 out from the face.
      Add(slot, "Rim", Shape::Cylinder, {0.2f, 0.07f, 0.2f}, {-0.09f, -0.05f, 0.04f}, look.trim, {0, 0, 90});
      break;
    case OffHand::TowerShield:
      Add(slot, "Shield", Shape::Box, {0.06f, 0.75f, 0.45f}, {-0.07f, -0.08f, 0.05f}, Rgb(240, 240, 235));
      Add(slot, "CrossV", Shape::Box, {0.07f, 0.5f, 0.06f}, {-0.1f, -0.05f, 0.05f}, look.trim);
      // Sits 0.1 above the centre of the upright bar, which gives the cross its longer lower arm.
      Add(slot, "CrossH", Shape::Box, {0.07f, 0.06f, 0.3f}, {-0.1f, 0.05f, 0.05f}, look.trim);
      break;
    case OffHand::Dagger:
      Add(slot, "Dagger", Shape::Cone, {0.07f, 0.36f, 0.03f}, {0, -0.02f, 0.22f}, look.metal, {90, 0, 0});
      break;
    case OffHand::Orb: Add(slot, "Orb", Shape::Sphere, {0.16f, 0.16f, 0.16f}, {0, -0.04f, 0.08f}, look.metal); break;
  }
}

}  // namespace

// The returned node is the root of the whole figure, already attached to parent. The order
// matters: the bones exist only after the rig is built, and the gear needs them.
Node* CharacterModels::BuildCharacterModel(int id, Node* parent) {
  const Look& look = Looks()[static_cast<size_t>(Clamped(id))];
  Node* model = Node::Create("Model", parent);
  // Everything below inherits this scale, so the sizes in the build functions are unscaled. Height
  // applies the same factor and must stay in step.
  model->SetLocalScale(glm::vec3(kModelScale));
  const HumanoidRig::Bones bones = HumanoidRig::Build(model, look.body, look.colors, MakePart);
  BuildHeadgear(bones.head, look);
  // FindWeapon looks for exactly this name, so renaming the node here breaks that search. The node
  // keeps the slot's own position and rotation.
  Node* weapon = Node::Create("Weapon", bones.weaponSlot);
  BuildWeapon(weapon, look);
  BuildOffHand(bones.offHandSlot, look);
  return model;
}

const char* CharacterModels::Name(int id) { return Looks()[static_cast<size_t>(Clamped(id))].name; }

// Reads its own array and not the Looks row, so adding or moving a character means changing both
// in the same way. An entry left out would be a null pointer.
const char* CharacterModels::Description(int id) {
  // The skill as it looks: heavy weapons leap and slam, blades and spears whirl, casters cast.
  static constexpr const char* texts[kCount] = {
      "Sword and shield. Skill: a leaping slam.",
      "Great axe. Skill: a leaping slam.",
      "Twin daggers. Skill: a whirlwind of blades.",
      "Staff and orb. Skill: casts a rolling storm.",
      "Katana. Skill: a whirlwind of cuts.",
      "War hammer. Skill: a leaping slam.",
      "Spear. Skill: a spinning whirlwind.",
      "Long nodachi. Skill: a whirlwind of cuts.",
      "Javelin. Skill: a spinning whirlwind.",
      "Wand and orb. Skill: casts a rolling storm.",
      "Axe and round shield. Skill: a leaping slam.",
      "Mace and tower shield. Skill: a leaping slam.",
  };
  return texts[Clamped(id)];
}

// Chosen by weapon kind, so characters with the same kind share a volume. The numbers are set by
// hand and not taken from BuildWeapon: read as size and centre, the sword's box runs from z 0 to
// 1.1 while its blade ends at 0.9. A longer weapon there needs a larger box here.
CharacterWeaponVolume CharacterModels::WeaponVolume(int id) {
  switch (Looks()[static_cast<size_t>(Clamped(id))].weapon) {
    case WeaponKind::Daggers: return {{0.3f, 0.3f, 0.7f}, {0, 0, 0.3f}};
    case WeaponKind::Wand: return {{0.4f, 0.4f, 0.9f}, {0, 0, 0.45f}};
    case WeaponKind::Axe:
    case WeaponKind::Mace:
    case WeaponKind::Sword:
    case WeaponKind::Katana: return {{0.35f, 0.3f, 1.1f}, {0, 0, 0.55f}};
    case WeaponKind::Nodachi: return {{0.35f, 0.3f, 1.4f}, {0, 0, 0.75f}};
    case WeaponKind::GreatAxe:
    case WeaponKind::Hammer: return {{0.6f, 0.4f, 1.3f}, {0, 0, 0.65f}};
    case WeaponKind::Staff:
    case WeaponKind::Spear:
    case WeaponKind::Javelin: return {{0.3f, 0.3f, 1.6f}, {0, 0, 0.7f}};
  }
  // Every current kind returns above, so this serves only a kind added without a case.
  return {};
}

// This is the trim that also colours headgear and shields, so changing it for the model changes
// this answer too.
glm::vec4 CharacterModels::SignatureColor(int id) { return Looks()[static_cast<size_t>(Clamped(id))].trim; }

// Uses the body proportions alone, so a tall hat or crown adds nothing to the result.
float CharacterModels::Height(int id) {
  return kModelScale * HumanoidRig::Height(Looks()[static_cast<size_t>(Clamped(id))].body);
}

// Searches depth first and tests a node before its children, so the first match in tree order
// wins. The given node may itself be the weapon. Null input, or a tree without such a node, gives
// null.
Node* CharacterModels::FindWeapon(Node* model) {
  if (!model) return nullptr;
  if (model->Name() == "Weapon") return model;
  for (Node* child : model->Children())
    if (Node* w = FindWeapon(child)) return w;
  return nullptr;
}

}  // namespace arena
