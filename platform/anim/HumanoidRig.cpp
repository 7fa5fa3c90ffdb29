/*
 * Builds a humanoid as a tree of bone nodes posed at rest and describes its visible pieces to a
 * caller's factory. Build turns the proportions into lengths with Measure, makes the root, then
 * the torso, and hangs legs and arms from the hips and chest recorded in Bones. Lengths stay at
 * scale 1 throughout; the root's local scale sizes the whole figure.
 */
#include "platform/anim/HumanoidRig.h"

#include <cmath>

#include "platform/core/Node.h"

namespace arena {

namespace {
using Shape = HumanoidRig::Part::Shape;

constexpr float kHipJoint = 0.04f;  // hip joints sit this far below the hips bone

// Lengths of one rig at scale 1 (metres), derived from the proportions.
struct Measures {
  float upperLeg, lowerLeg, ankle, hipsY, hipHalf;
  float spine, chest, neck, head;
  float shoulderHalf, shoulderY, upperArm, lowerArm;
  float bulk;
};

Measures Measure(const HumanoidRig::Proportions& p) {
  Measures m{};
  m.bulk = p.bulk;
  m.upperLeg = 0.42f * p.legLength;
  m.lowerLeg = 0.40f * p.legLength;
  m.ankle = 0.07f;
  const float knee = glm::radians(p.kneeBend);
  // Thigh and shin both lean by kneeBend from the vertical, in opposite directions, so their
  // height shrinks by its cosine and the soles stay on the ground. Human gives 0.82 + 0.07 + 0.04
  // = 0.93; Zombie, at 12 degrees, about 0.912.
  m.hipsY = (m.upperLeg + m.lowerLeg) * std::cos(knee) + m.ankle + kHipJoint;
  m.hipHalf = 0.10f * std::max(1.0f, p.bulk);
  m.spine = 0.20f;
  m.chest = 0.32f;
  m.neck = 0.05f;
  m.head = 0.28f * p.headSize;
  // Bulk widens the shoulders at half its rate and never narrows them: Boss gets 0.25 * 1.2 *
  // 1.225 = 0.3675, while Zombie's bulk of 0.95 still counts as 1.
  m.shoulderHalf = 0.25f * p.shoulderWidth * std::max(1.0f, 0.5f + 0.5f * p.bulk);
  m.shoulderY = 0.27f;
  m.upperArm = 0.30f * p.armLength;
  m.lowerArm = 0.27f * p.armLength;
  return m;
}

Node* Bone(const char* name, Node* parent, glm::vec3 position, glm::vec3 restDegrees = glm::vec3(0.0f)) {
  Node* n = Node::Create(name, parent);
  n->SetLocalPosition(position);
  n->SetLocalRotation(EulerToQuat(restDegrees));
  return n;
}

class PartMaker {
 public:
  explicit PartMaker(const HumanoidRig::PartFactory& factory) : factory_(factory) {}
  void operator()(Node* bone, const char* name, Shape shape, glm::vec3 size, glm::vec3 position, glm::vec4 color,
                  glm::vec3 rotation = glm::vec3(0.0f)) const {
    // Calling an empty std::function throws, so without a factory the bones are built alone.
    if (!factory_) return;
    HumanoidRig::Part part;
    part.name = name;
    part.shape = shape;
    part.size = size;
    part.position = position;
    part.rotation = rotation;
    part.color = color;
    factory_(bone, part);
  }

 private:
  // A reference, not a copy: the factory must outlive this object, which Build keeps only for its
  // own call.
  const HumanoidRig::PartFactory& factory_;
};

void BuildLeg(HumanoidRig::Bones& b, int side, const Measures& m, const HumanoidRig::Proportions& p,
              const HumanoidRig::Colors& c, const PartMaker& part) {
  const float x = side == 0 ? -m.hipHalf : m.hipHalf;
  const bool left = side == 0;
  // The rest pitches of thigh, shin and foot (-k, +2k, -k) add up to zero, so the foot stays level
  // whatever the knee bend. At 12 degrees the thigh leans -12, the shin +12 and the foot 0; the
  // hip height in Measure depends on this split.
  b.upperLeg[side] = Bone(left ? HumanoidRig::kUpperLegL : HumanoidRig::kUpperLegR, b.hips, {x, -kHipJoint, 0.0f},
                          {-p.kneeBend, 0.0f, 0.0f});
  b.lowerLeg[side] = Bone(left ? HumanoidRig::kLowerLegL : HumanoidRig::kLowerLegR, b.upperLeg[side],
                          {0.0f, -m.upperLeg, 0.0f}, {2.0f * p.kneeBend, 0.0f, 0.0f});
  b.foot[side] = Bone(left ? HumanoidRig::kFootL : HumanoidRig::kFootR, b.lowerLeg[side], {0.0f, -m.lowerLeg, 0.0f},
                      {-p.kneeBend, 0.0f, 0.0f});
  const float thigh = 0.17f * m.bulk, shin = 0.13f * m.bulk;
  // The extra length carries the capsule a quarter of its thickness past each joint, so thigh and
  // shin overlap at the knee.
  part(b.upperLeg[side], "Thigh", Shape::Capsule, {thigh, m.upperLeg + thigh * 0.5f, thigh},
       {0.0f, -m.upperLeg * 0.5f, 0.0f}, c.pants);
  part(b.lowerLeg[side], "Shin", Shape::Capsule, {shin, m.lowerLeg + shin * 0.4f, shin},
       {0.0f, -m.lowerLeg * 0.5f, 0.0f}, c.pants);
  part(b.lowerLeg[side], "BootTop", Shape::Cylinder, {shin * 1.25f, 0.14f, shin * 1.25f},
       {0.0f, -m.lowerLeg + 0.06f, 0.0f}, c.boots);
  // The foot bone sits 0.07 above the ground; a box 0.08 high centred at -0.03 reaches down to
  // exactly -0.07.
  part(b.foot[side], "Boot", Shape::Box, {0.13f * m.bulk, 0.08f, 0.26f}, {0.0f, -m.ankle + 0.04f, 0.05f}, c.boots);
}

void BuildArm(HumanoidRig::Bones& b, int side, const Measures& m, const HumanoidRig::Proportions& p,
              const HumanoidRig::Colors& c, const PartMaker& part) {
  const bool left = side == 0;
  const float x = left ? -m.shoulderHalf : m.shoulderHalf;
  const float out = left ? -6.0f : 6.0f;
  // The chest already leans forward by the whole hunch, so the arm subtracts it to keep
  // armsForward measured from straight down. Zombie: -(62 + 28) = -90 against the chest, about -62
  // against the rig.
  b.upperArm[side] = Bone(left ? HumanoidRig::kUpperArmL : HumanoidRig::kUpperArmR, b.chest, {x, m.shoulderY, 0.0f},
                          {-(p.armsForward + p.hunch), 0.0f, out});
  b.lowerArm[side] = Bone(left ? HumanoidRig::kLowerArmL : HumanoidRig::kLowerArmR, b.upperArm[side],
                          {0.0f, -m.upperArm, 0.0f}, {-12.0f, 0.0f, 0.0f});
  b.hand[side] = Bone(left ? HumanoidRig::kHandL : HumanoidRig::kHandR, b.lowerArm[side], {0.0f, -m.lowerArm, 0.0f});
  const float upper = 0.13f * m.bulk, lower = 0.11f * m.bulk;
  part(b.upperArm[side], "Sleeve", Shape::Capsule, {upper, m.upperArm + upper * 0.5f, upper},
       {0.0f, -m.upperArm * 0.5f, 0.0f}, c.shirt);
  part(b.lowerArm[side], "Forearm", Shape::Capsule, {lower, m.lowerArm + lower * 0.4f, lower},
       {0.0f, -m.lowerArm * 0.5f, 0.0f}, c.skin);
  part(b.hand[side], "Fist", Shape::Box, {0.10f * m.bulk, 0.11f, 0.11f * m.bulk}, {0.0f, -0.05f, 0.0f}, c.skin);
  if (c.shoulderPads)
    part(b.upperArm[side], "ShoulderPad", Shape::Box, {0.17f * m.bulk, 0.07f, 0.19f * m.bulk},
         {left ? -0.03f : 0.03f, 0.02f, 0.0f}, c.accent, {0.0f, 0.0f, left ? 28.0f : -28.0f});
  Node* slot = Bone(left ? HumanoidRig::kOffHandSlot : HumanoidRig::kWeaponSlot, b.hand[side], {0.0f, -0.06f, 0.0f});
  (left ? b.offHandSlot : b.weaponSlot) = slot;
}

void BuildTorso(HumanoidRig::Bones& b, const Measures& m, const HumanoidRig::Proportions& p,
                const HumanoidRig::Colors& c, const PartMaker& part) {
  b.hips = Bone(HumanoidRig::kHips, b.root, {0.0f, m.hipsY, 0.0f});
  b.spine = Bone(HumanoidRig::kSpine, b.hips, {0.0f, 0.06f, 0.0f}, {0.5f * p.hunch, 0.0f, 0.0f});
  b.chest = Bone(HumanoidRig::kChest, b.spine, {0.0f, m.spine, 0.0f}, {0.5f * p.hunch, 0.0f, 0.0f});
  // The head takes back three quarters of the hunch: for Zombie, 14 + 14 - 21 leaves it tilted 7
  // degrees down.
  b.head = Bone(HumanoidRig::kHead, b.chest, {0.0f, m.chest + m.neck, 0.0f}, {-0.75f * p.hunch, 0.0f, 0.0f});
  const float w = m.bulk;
  const float chestWidth = 2.0f * m.shoulderHalf - 0.02f;
  part(b.hips, "Pelvis", Shape::Box, {0.34f * w, 0.18f, 0.22f * w}, {0.0f, 0.0f, 0.0f}, c.pants);
  part(b.hips, "Belt", Shape::Box, {0.36f * w, 0.06f, 0.24f * w}, {0.0f, 0.08f, 0.0f}, c.accent);
  part(b.spine, "Belly", Shape::Box, {0.32f * w, m.spine + 0.04f, 0.21f * w}, {0.0f, m.spine * 0.5f, 0.0f}, c.shirt);
  part(b.chest, "Torso", Shape::Box, {chestWidth, m.chest, 0.26f * w}, {0.0f, m.chest * 0.5f, 0.0f}, c.shirt);
  part(b.chest, "Collar", Shape::Box, {chestWidth * 0.55f, 0.05f, 0.2f * w}, {0.0f, m.chest, 0.0f}, c.accent);
  part(b.head, "Neck", Shape::Cylinder, {0.11f * w, 0.1f, 0.11f * w}, {0.0f, 0.0f, 0.0f}, c.skin);
  const float h = m.head;
  part(b.head, "Skull", Shape::Box, {h * 0.92f, h, h * 0.92f}, {0.0f, 0.04f + h * 0.5f, 0.01f}, c.skin);
  part(b.head, "Hair", Shape::Box, {h * 0.98f, h * 0.28f, h * 0.98f}, {0.0f, 0.04f + h * 0.92f, -0.01f}, c.hair);
  part(b.head, "HairBack", Shape::Box, {h * 0.98f, h * 0.6f, h * 0.2f}, {0.0f, 0.04f + h * 0.66f, -h * 0.42f}, c.hair);
  // At the default head size the eye's back lies just inside the skull's front face and its front
  // just outside, so the faces never coincide.
  for (float x : {-0.22f * h, 0.22f * h})
    part(b.head, "Eye", Shape::Box, {h * 0.14f, h * 0.16f, 0.02f}, {x, 0.04f + h * 0.55f, h * 0.47f + 0.01f}, c.eyes);
}
}  // namespace

HumanoidRig::Proportions HumanoidRig::Proportions::Human() { return Proportions{}; }

HumanoidRig::Proportions HumanoidRig::Proportions::Zombie() {
  Proportions p;
  p.bulk = 0.95f;
  p.armLength = 1.12f;
  p.hunch = 28.0f;
  p.armsForward = 62.0f;
  p.kneeBend = 12.0f;
  return p;
}

HumanoidRig::Proportions HumanoidRig::Proportions::Boss() {
  Proportions p;
  p.scale = 1.7f;
  p.bulk = 1.45f;
  p.shoulderWidth = 1.2f;
  p.armLength = 1.08f;
  p.headSize = 0.85f;
  p.hunch = 8.0f;
  p.kneeBend = 6.0f;
  return p;
}

HumanoidRig::Bones HumanoidRig::Build(Node* parent, const Proportions& proportions, const Colors& colors,
                                      const PartFactory& makePart) {
  const Measures m = Measure(proportions);
  const PartMaker part(makePart);
  Bones b;
  b.root = Node::Create("Rig", parent);
  b.root->SetLocalScale(glm::vec3(proportions.scale));
  // The torso comes first: legs take b.hips and arms b.chest as parent, and while those are null
  // the limbs would not hang from the rig.
  BuildTorso(b, m, proportions, colors, part);
  for (int side = 0; side < 2; ++side) {
    BuildLeg(b, side, m, proportions, colors, part);
    BuildArm(b, side, m, proportions, colors, part);
  }
  return b;
}

// The 0.06 and 0.04 repeat the spine and skull offsets in BuildTorso and must change with them.
// Human: 0.93 + 0.06 + 0.20 + 0.32 + 0.05 + 0.04 + 0.28 = 1.88.
float HumanoidRig::Height(const Proportions& proportions) {
  const Measures m = Measure(proportions);
  return proportions.scale * (m.hipsY + 0.06f + m.spine + m.chest + m.neck + 0.04f + m.head);
}

}  // namespace arena
