#pragma once
// Draws a mesh at its node's world transform with a material. Live (node shown, component
// enabled) renderers are drawn by every camera whose culling mask has the node's layer.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace arena {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, const Material& material = {})
      : mesh(std::move(mesh)), material(material) {}

  std::shared_ptr<Mesh> mesh;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

  // The mesh's bounds in world space (a point at the node when there is no mesh).
  Mesh::Bounds WorldBounds() const;
  // Visible to any camera: live, with a mesh, and its world bounds meet the view volume of
  // at least one live camera that draws its layer. Computed on the CPU, so it holds
  // headless too.
  bool IsVisible() const;

  std::string TypeName() const override { return "MeshRenderer"; }
};

}  // namespace arena
