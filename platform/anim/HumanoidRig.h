#pragma once
// The procedural humanoid rig every fighter, zombie and boss shares: a tree of bone nodes
// (hips, spine, chest, head, arms, hands, legs, feet, a weapon slot in the right hand and
// an off-hand slot in the left) that HumanoidClips animate by bone name. Proportions
// change lengths, bulk and the rest pose (a zombie's hunch and forward arms live in the
// rest pose, so every clip plays hunched); clips stay relative to the rest pose.
//
// Axes: the rig faces +Z, its right side is +X, its feet stand at the root's origin.
// Limbs hang along -Y from their joint. Rotating a limb by negative pitch (X) swings it
// forward; positive roll (Z) lifts a right limb outwards, negative roll a left one.
// The weapon slot's origin is the grip and its +Z points along the blade.
//
// The rig only makes and poses nodes. The visible parts (boxes, capsules, spheres) are
// described as Part records and handed to a PartFactory, which the caller supplies (the
// renderer's mesh parts in the game, nothing in headless tests).
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace arena {

class Node;

class HumanoidRig {
 public:
  // Bone names, as clips and the game refer to them.
  static constexpr const char* kHips = "Hips";
  static constexpr const char* kSpine = "Spine";
  static constexpr const char* kChest = "Chest";
  static constexpr const char* kHead = "Head";
  static constexpr const char* kUpperArmL = "UpperArm.L";
  static constexpr const char* kLowerArmL = "LowerArm.L";
  static constexpr const char* kHandL = "Hand.L";
  static constexpr const char* kUpperArmR = "UpperArm.R";
  static constexpr const char* kLowerArmR = "LowerArm.R";
  static constexpr const char* kHandR = "Hand.R";
  static constexpr const char* kUpperLegL = "UpperLeg.L";
  static constexpr const char* kLowerLegL = "LowerLeg.L";
  static constexpr const char* kFootL = "Foot.L";
  static constexpr const char* kUpperLegR = "UpperLeg.R";
  static constexpr const char* kLowerLegR = "LowerLeg.R";
  static constexpr const char* kFootR = "Foot.R";
  static constexpr const char* kWeaponSlot = "WeaponSlot";
  static constexpr const char* kOffHandSlot = "OffHandSlot";

  struct Proportions {
    float scale = 1.0f;          // uniform size (a boss is about 1.6)
    float bulk = 1.0f;           // limb and torso thickness
    float shoulderWidth = 1.0f;  // relative shoulder span
    float armLength = 1.0f;
    float legLength = 1.0f;
    float headSize = 1.0f;
    float hunch = 0.0f;        // degrees the back bends forward at rest
    float armsForward = 0.0f;  // degrees the arms reach forward at rest (from hanging straight down)
    float kneeBend = 0.0f;     // degrees of bent knees at rest
    static Proportions Human();
    static Proportions Zombie();  // hunched, arms forward, bent knees
    static Proportions Boss();    // large, broad, heavy
  };

  struct Colors {
    glm::vec4 skin{0.93f, 0.76f, 0.62f, 1.0f};
    glm::vec4 shirt{0.20f, 0.42f, 0.80f, 1.0f};
    glm::vec4 pants{0.18f, 0.20f, 0.26f, 1.0f};
    glm::vec4 boots{0.28f, 0.18f, 0.12f, 1.0f};
    glm::vec4 accent{0.95f, 0.75f, 0.20f, 1.0f};  // belt, shoulder pads
    glm::vec4 hair{0.22f, 0.14f, 0.08f, 1.0f};
    glm::vec4 eyes{0.08f, 0.08f, 0.10f, 1.0f};
    bool shoulderPads = false;
  };

  // One visible part attached to a bone.
  struct Part {
    enum class Shape { Box, Sphere, Capsule, Cylinder, Cone };
    std::string name;
    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};      // full extents (sphere: diameter; capsule/cylinder/cone: x diameter, y height)
    glm::vec3 position{0.0f};  // centre in the bone's local space
    glm::vec3 rotation{0.0f};  // euler degrees in the bone's local space
    glm::vec4 color{1.0f};
  };
  using PartFactory = std::function<void(Node* bone, const Part& part)>;

  struct Bones {
    Node* root = nullptr;
    Node* hips = nullptr;
    Node* spine = nullptr;
    Node* chest = nullptr;
    Node* head = nullptr;
    Node* upperArm[2] = {};  // [0] left, [1] right
    Node* lowerArm[2] = {};
    Node* hand[2] = {};
    Node* upperLeg[2] = {};
    Node* lowerLeg[2] = {};
    Node* foot[2] = {};
    Node* weaponSlot = nullptr;
    Node* offHandSlot = nullptr;
  };

  // Builds the rig as a child "Rig" of parent (a root when parent is null), in the rest
  // pose of the proportions, and hands every visible part to makePart (if set).
  static Bones Build(Node* parent, const Proportions& proportions, const Colors& colors,
                     const PartFactory& makePart = {});

  // Height of the top of the head above the feet at rest, for cameras and overhead bars.
  static float Height(const Proportions& proportions);
};

}  // namespace arena
