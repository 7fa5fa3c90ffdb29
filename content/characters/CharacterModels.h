#pragma once
// The twelve fighter characters as procedural low-poly humanoids on the shared rig. Each is
// recognisable by its silhouette (proportions and headgear), its colours and its weapon.
// Self-contained: the fighter templates and the main menu's character display both build
// their models here.
//
// Layout of a built model: a node "Model" under parent holding the rig ("Rig" with its
// bones); the weapon is the node "Weapon" under the rig's weapon slot, its +Z along the
// blade, and the off-hand item (shield, second dagger, orb) hangs under the off-hand slot.
#include <string>

#include <glm/glm.hpp>

namespace arena {

class Node;

struct CharacterWeaponVolume {
  glm::vec3 size{0.2f, 0.2f, 1.0f};  // full extents of the weapon's hit box, weapon space
  glm::vec3 center{0.0f, 0.0f, 0.5f};
};

class CharacterModels {
 public:
  static constexpr int kCount = 12;
  // World scale of every fighter model (the rig is built about 1.8 units tall).
  static constexpr float kModelScale = 1.35f;

  // Builds character id's model under parent and returns its root; ids outside 0-11 are
  // clamped into range.
  static Node* BuildCharacterModel(int id, Node* parent);
  // The character's display name ("Knight", ...).
  static const char* Name(int id);
  // One line on the character's weapon and skill, as the menu shows it.
  static const char* Description(int id);
  // The hit box that fits the character's weapon.
  static CharacterWeaponVolume WeaponVolume(int id);
  // The main colour of the character (menu highlights, skill effects).
  static glm::vec4 SignatureColor(int id);
  // Height of the top of the head above the feet, world units.
  static float Height(int id);
  // The weapon node of a built model, or nullptr.
  static Node* FindWeapon(Node* model);
};

// Builds character id's model under parent (see CharacterModels).
inline Node* BuildCharacterModel(int id, Node* parent) { return CharacterModels::BuildCharacterModel(id, parent); }

}  // namespace arena
