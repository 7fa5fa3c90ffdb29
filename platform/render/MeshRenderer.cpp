/*
 * Works out a renderer's world-space box from its node and mesh, and tests that box against the
 * cameras' frustums.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Node.h"
#include "platform/render/Camera.h"

namespace arena {

Mesh::Bounds MeshRenderer::WorldBounds() const {
  const Node* node = GetNode();
  if (!node) return {};
  if (!mesh) {
    const glm::vec3 p = node->Position();
    return {p, p};
  }
  return mesh->LocalBounds().Transformed(node->LocalToWorld());
}

bool MeshRenderer::IsVisible() const {
  if (!IsActiveAndEnabled() || !mesh || mesh->Indices().empty()) return false;
  const Mesh::Bounds bounds = WorldBounds();
  const int layer = GetNode()->Layer();
  // The test uses the box, not the triangles, so a mesh can count as visible when just an empty
  // corner of its box is in view.
  for (Camera* camera : Camera::AllInDrawOrder())
    if (camera->DrawsLayer(layer) && camera->ViewFrustum().Intersects(bounds)) return true;
  return false;
}

}  // namespace arena
