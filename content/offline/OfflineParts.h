#pragma once
// Building blocks of the offline content: low-poly parts with a colour, the part factory
// that dresses a humanoid rig, and the small world-space displays ("Canvas") that float over
// enemies and objects with their bars and labels.
#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "platform/anim/HumanoidRig.h"

namespace arena {

class Node;
class Label;

class OfflineParts {
 public:
  enum class Shape { Box, Sphere, Capsule, Cylinder, Cone };

  // A child node with a mesh of the shape (size: full extents; capsule, cylinder and cone:
  // x diameter, y height) at a local position and euler rotation.
  static Node* Part(Node* parent, const std::string& name, Shape shape, const glm::vec3& size,
                    const glm::vec3& position, const glm::vec4& color, const glm::vec3& rotation = glm::vec3(0.0f),
                    const glm::vec3& emissive = glm::vec3(0.0f));
  // Dresses rig bones with mesh parts (each a child node named after the part).
  static HumanoidRig::PartFactory RigParts();

  // One row of a display: a bar (background with a fill as its child 0) or a label.
  enum class Row { Bar, Label };
  struct BarStyle {
    glm::vec4 fill{0.85f, 0.15f, 0.15f, 1.0f};
    glm::vec4 background{0.08f, 0.08f, 0.08f, 0.85f};
  };
  // A camera-facing display named "Canvas" under parent at height y: child 0 is a group
  // holding the rows in order. Bars are 1215 x 60 fills; labels show `text`.
  static Node* Display(Node* parent, float y, std::initializer_list<Row> rows, const std::string& text = "",
                       std::initializer_list<BarStyle> barStyles = {}, float metresPerUnit = 0.0016f);
};

}  // namespace arena
