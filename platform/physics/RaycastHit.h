#pragma once
#include <glm/glm.hpp>

namespace arena {

class Collider;
class Rigidbody;

// What a ray query found. collider is valid until the end of the frame (destruction is
// deferred); rigidbody is its attached body or nullptr.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace arena
