#pragma once
// A template's layout: the parts its logic reaches, each named by its path of child names from
// the template's root ("Canvas/AllBar/HealthBar/Fill"). One definition per template, shared by
// the content that builds the parts and the logic that uses them; the parts are resolved once,
// when a copy is built, and a missing part is a programmer error whose assertion names the
// template and the path (never a silent nullptr found later by position).
#include <string>
#include <vector>

namespace arena {

class Node;

struct LayoutPart {
  const char* path;
};

class TemplateLayout {
 public:
  // The node at part.path under root. Asserts, naming templateName and the path, when absent.
  static Node* Resolve(Node* root, const LayoutPart& part, const std::string& templateName);
  // The node at `path` under root, or nullptr.
  static Node* Find(Node* root, const char* path);
  // The paths of `parts` that are absent under root (empty when the layout holds).
  static std::vector<std::string> Missing(Node* root, const std::vector<LayoutPart>& parts);
};

}  // namespace arena
