/*
 * Picks the first live light and gives its direction, straight down when it has no node.
 */
#include "platform/render/Light.h"

#include "platform/core/Node.h"

namespace arena {

glm::vec3 Light::Direction() const { return GetNode() ? GetNode()->Forward() : glm::vec3(0, -1, 0); }

Light* Light::Main() {
  for (Light* light : FindAll<Light>())
    if (light->IsActiveAndEnabled()) return light;
  return nullptr;
}

}  // namespace arena
