#pragma once
// Marks static geometry for the navigation mesh. The mesh is built from every solid
// BoxCollider without a body on this node (and, with includeChildren, below it), plus
// this component's own box when useOwnBox is set. Flat tops are walkable; sides block.
// The floor and the obstacles of an arena are marked by one source on the arena's root.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class NavMeshSource final : public Component {
 public:
  bool includeChildren = true;
  // A box of its own, in the node's local frame, for geometry without colliders.
  bool useOwnBox = false;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

}  // namespace arena
