/*
 * Recolours and scales a zombie's body once at start, from a table row chosen by its level. It
 * needs an Enemy on the same node and does nothing without one.
 */
#include "content/offline/ZombieLook.h"

#include <string>

#include "match/offline/Enemy.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

namespace {

struct Look {
  glm::vec4 skin, rags, pants;
  glm::vec3 eyes;  // glow
  float size;
};

// By movement level: 1 shambles, 4 sprints.
constexpr Look kLooks[] = {
    {{0.45f, 0.58f, 0.38f, 1}, {0.42f, 0.36f, 0.30f, 1}, {0.25f, 0.24f, 0.22f, 1}, {0.2f, 0.2f, 0.0f}, 1.00f},
    {{0.52f, 0.62f, 0.45f, 1}, {0.30f, 0.38f, 0.55f, 1}, {0.20f, 0.22f, 0.30f, 1}, {0.6f, 0.5f, 0.0f}, 0.97f},
    {{0.62f, 0.66f, 0.52f, 1}, {0.62f, 0.18f, 0.16f, 1}, {0.28f, 0.12f, 0.10f, 1}, {1.0f, 0.35f, 0.0f}, 0.94f},
    {{0.72f, 0.70f, 0.60f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.10f, 0.10f, 0.12f, 1}, {1.6f, 0.0f, 0.0f}, 0.90f},
};

bool Is(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

void ZombieLook::OnStart() {
  const Enemy* enemy = GetComponent<Enemy>();
  if (!enemy) return;
  // The enum value indexes the four rows unchecked, so it has to lie between 0 and 3.
  const Look& look = kLooks[static_cast<int>(enemy->levelZombie)];
  // The body is found by position, so it must stay child 1 of the zombie.
  Node* body = GetNode()->GetChild(1);
  if (!body) return;
  body->SetLocalScale(glm::vec3(look.size));
  for (MeshRenderer* r : body->GetComponentsInChildren<MeshRenderer>(true)) {
    // Parts are matched by exact name; renaming one in the rig leaves it in its template colour.
    // Eyes change only their glow.
    const std::string& part = r->GetNode()->Name();
    if (Is(part, {"Forearm", "Fist", "Neck", "Skull"}))
      r->material.color = look.skin;
    else if (Is(part, {"Sleeve", "Belly", "Torso", "Collar"}))
      r->material.color = look.rags;
    else if (Is(part, {"Pelvis", "Thigh", "Shin"}))
      r->material.color = look.pants;
    else if (part == "Eye")
      r->material.emissive = look.eyes;
  }
}

}  // namespace arena
