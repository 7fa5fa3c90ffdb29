/*
 * Works out the combined effect of the groups around a node by climbing its parents on every
 * query, so a changed setting shows in the next call. The static queries share ForEachGroup and
 * differ in their visitor, whose false return ends the climb. With no enabled group on the way
 * they give 1 or true.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace arena {
namespace {
// Calls visit(group) for each live group from node upwards; stops after a group that
// ignores its parents, or at the canvas node.
template <class F>
void ForEachGroup(const Node* node, F&& visit) {
  for (const Node* n = node; n; n = n->Parent()) {
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      // A skipped group cannot end the climb through its ignore flag either.
      if (!g->Enabled()) continue;
      if (!visit(*g)) return;
      if (g->IgnoreParentGroups()) return;
    }
    // Tested after the node's groups, so those on the canvas node itself still count.
    if (n->GetComponent<Canvas>()) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::AlphaAt(const Node* node) {
  float a = 1.0f;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    a *= g.Alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const Node* node) {
  bool ok = true;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    // The first group that forbids settles the answer.
    ok = g.Interactable();
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
  bool ok = true;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    ok = g.BlocksRaycasts();
    return ok;
  });
  return ok;
}

std::string CanvasGroup::DumpState() const {
  std::ostringstream out;
  out << "alpha=" << alpha_ << " interactable=" << (interactable_ ? "true" : "false")
      << " blocksRaycasts=" << (blocksRaycasts_ ? "true" : "false");
  return out.str();
}

}  // namespace arena
