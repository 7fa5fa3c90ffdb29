#pragma once
// Rows of a list built from one template: each row is a copy of the registered template
// (Scene::InstantiateUnder) under the content rect, named prefix + index, laid out one
// after another from the content's top-left along an axis, and the content is resized to
// hold them all (so a ScrollRect over it scrolls exactly as far as the rows reach).
// The template's root needs a RectTransform; its size is the row size.
#include <string>
#include <vector>

namespace arena {

class Node;

struct ListRows {
  enum class Axis { Vertical, Horizontal };
  Axis axis = Axis::Vertical;
  float spacing = 0.0f;  // between two rows
  float padding = 0.0f;  // before the first row and after the last

  // Returns the rows in order (an unknown template gives none, logged by the scene).
  std::vector<Node*> Build(Node* content, const std::string& templateName, int count,
                           const std::string& prefix = "Row") const;
  // Lays out the rect children of content as rows and resizes it (after adding or hiding rows).
  void Layout(Node* content) const;
};

}  // namespace arena
