/*
 * Writes the active scene's name, then walks each root depth first, a parent before its children.
 */
#include "platform/core/TreeDump.h"

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace arena {
namespace {
void DumpNode(std::ostream& out, const Node* node) {
  out << node->Path() << " active=" << (node->ActiveSelf() ? "true" : "false");
  // Marks a node that is active itself but switched off through an ancestor. A node inactive in
  // itself shows only active=false, whatever its ancestors are.
  if (node->ActiveSelf() && !node->ActiveInHierarchy()) out << " (hidden by parent)";
  for (const auto& c : node->Components()) {
    out << " [" << c->TypeName();
    if (!c->Enabled()) out << " disabled";
    const std::string state = c->DumpState();
    if (!state.empty()) out << ' ' << state;
    out << ']';
  }
  out << '\n';
  for (const Node* child : node->Children()) DumpNode(out, child);
}
}  // namespace

void DumpTree(std::ostream& out) {
  out << "scene " << Scene::ActiveSceneName() << '\n';
  for (const Node* root : Scene::Roots()) DumpNode(out, root);
}
}  // namespace arena
