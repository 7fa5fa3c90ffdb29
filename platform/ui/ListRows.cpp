/*
 * Fills a content node with template copies and stacks its active rect children along one axis.
 * Build ends with Layout, which can also run alone, since it works from the children's current
 * sizes.
 */
#include "platform/ui/ListRows.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace arena {

std::vector<Node*> ListRows::Build(Node* content, const std::string& templateName, int count,
                                   const std::string& prefix) const {
  std::vector<Node*> rows;
  if (!content) return rows;
  for (int i = 0; i < count; ++i) {
    Node* row = Scene::InstantiateUnder(templateName, content);
    // A failed copy ends the loop, but the rows made so far are still laid out and returned.
    if (!row) break;
    row->SetName(prefix + std::to_string(i));
    rows.push_back(row);
  }
  Layout(content);
  return rows;
}

void ListRows::Layout(Node* content) const {
  auto* contentRect = content ? content->GetComponent<RectTransform>() : nullptr;
  if (!contentRect) return;
  const bool vertical = axis == Axis::Vertical;
  float along = padding;
  float across = 0.0f;
  bool any = false;
  for (Node* child : content->Children()) {
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect || !child->ActiveSelf()) continue;
    // The size is read before the anchors collapse: a row stretched over 300 units with sizeDelta
    // -20 is 280 wide, and that must become its new sizeDelta.
    const glm::vec2 size = rect->Rect().Size();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    if (any) along += spacing;
    rect->SetAnchoredPosition(vertical ? glm::vec2(0, along) : glm::vec2(along, 0));
    along += vertical ? size.y : size.x;
    across = std::max(across, vertical ? size.x : size.y);
    any = true;
  }
  // Three rows of 40 with spacing 5 and padding 10 give 10 + 120 + 10 + 10 = 150.
  along += padding;
  const glm::vec2 current = contentRect->Rect().Size();
  if (vertical) {
    contentRect->SetHeight(along);
    if (current.x <= 0) contentRect->SetWidth(across);
  } else {
    contentRect->SetWidth(along);
    if (current.y <= 0) contentRect->SetHeight(across);
  }
}

}  // namespace arena
