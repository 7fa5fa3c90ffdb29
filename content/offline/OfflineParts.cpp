/*
 * Builds the pieces that offline templates are assembled from. Part makes a single node with a
 * mesh, and RigParts wraps it in a callback, so rig bones are dressed by the same code as props.
 * Display lays out a world-space canvas, stacking bars and labels by a running row offset. The
 * functions keep no state between calls, and the nodes they make hang under the parent passed in.
 */
#include "content/offline/OfflineParts.h"

#include <memory>
#include <vector>

#include "fighters/OverheadFade.h"
#include "match/offline/OfflineRules.h"
#include "platform/core/Node.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace arena {

namespace {

// Offline parts sit on templates copied at every spawn: their shapes come from the shared cache.
std::shared_ptr<Mesh> MeshFor(OfflineParts::Shape shape, const glm::vec3& size) {
  switch (shape) {
    case OfflineParts::Shape::Box: return MeshCache::Shape(MeshCache::Kind::Box, size);
    case OfflineParts::Shape::Sphere: return MeshCache::Shape(MeshCache::Kind::Sphere, size);
    case OfflineParts::Shape::Capsule: return MeshCache::Shape(MeshCache::Kind::Capsule, size);
    case OfflineParts::Shape::Cylinder: return MeshCache::Shape(MeshCache::Kind::Cylinder, size);
    case OfflineParts::Shape::Cone: return MeshCache::Shape(MeshCache::Kind::Cone, size);
  }
  // Reached only by a value outside the enum, which the cast in RigParts could let through; such a
  // part becomes a box.
  return MeshCache::Shape(MeshCache::Kind::Box, size);
}

constexpr float kRowHeight = 100.0f;
constexpr float kDisplayWidth = 1300.0f;

}  // namespace

Node* OfflineParts::Part(Node* parent, const std::string& name, Shape shape, const glm::vec3& size,
                         const glm::vec3& position, const glm::vec4& color, const glm::vec3& rotation,
                         const glm::vec3& emissive) {
  Node* n = Node::Create(name, parent);
  n->SetLocalPosition(position);
  n->SetLocalEulerAngles(rotation);
  Material m;
  m.color = color;
  m.emissive = emissive;
  n->AddComponent<MeshRenderer>(MeshFor(shape, size), m);
  return n;
}

HumanoidRig::PartFactory OfflineParts::RigParts() {
  return [](Node* bone, const HumanoidRig::Part& part) {
    // The rig's shape number is cast straight to Shape, so both must keep the same order. Emissive
    // is not passed on, so rig parts made here do not glow.
    Part(bone, part.name, static_cast<Shape>(part.shape), part.size, part.position, part.color, part.rotation);
  };
}

Node* OfflineParts::Display(Node* parent, float y, std::initializer_list<Row> rows, const std::string& text,
                            std::initializer_list<BarStyle> barStyles, float metresPerUnit) {
  Node* canvasNode = Node::Create("Canvas", parent);
  canvasNode->SetLocalPosition({0.0f, y, 0.0f});
  // Two rows make a canvas of 1300 by 200 units, which at the default 0.0016 metres per unit is
  // 2.08 by 0.32 m.
  const float height = kRowHeight * static_cast<float>(rows.size());
  auto* canvas = canvasNode->AddComponent<Canvas>();
  canvas->SetWorldSpace({kDisplayWidth, height}, metresPerUnit);
  canvas->SetFacesCamera(true);
  canvasNode->AddComponent<OverheadFade>();  // fades with distance and never covers the fighter
  Node* group = Node::Create("Group", canvasNode);
  group->AddComponent<RectTransform>()->Stretch();

  const std::vector<BarStyle> styles(barStyles);
  int row = 0, bar = 0;
  for (Row kind : rows) {
    // The middle of the row: 50 for the first, 150 for the second, 250 for the third.
    const float top = kRowHeight * static_cast<float>(row) + kRowHeight * 0.5f;
    if (kind == Row::Bar) {
      // Styles are matched by bar number, not row number, so a label between two bars uses none
      // up. Bars beyond the list get the default colours.
      const BarStyle style = bar < static_cast<int>(styles.size()) ? styles[bar] : BarStyle{};
      Node* back = Node::Create("Bar" + std::to_string(bar), group);
      auto* backRect = back->AddComponent<RectTransform>();
      backRect->Place({0.5f, 0.0f}, {0.0f, top}, {OfflineRules::kBarWidth + 20.0f, OfflineRules::kBarHeight + 20.0f});
      back->AddComponent<Image>()->SetColor(style.background);
      Node* fill = Node::Create("Fill", back);
      auto* fillRect = fill->AddComponent<RectTransform>();
      // Anchor and pivot both sit on the left edge, so a change of width moves only the right end.
      // The offset of 10 is half the 20 units by which the background is larger, which leaves an
      // even border.
      fillRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
      fillRect->SetPivot({0.0f, 0.5f});
      fillRect->SetAnchoredPosition({10.0f, 0.0f});
      fillRect->SetSizeDelta({OfflineRules::kBarWidth, OfflineRules::kBarHeight});
      fill->AddComponent<Image>()->SetColor(style.fill);
      ++bar;
    } else {
      Node* labelNode = Node::Create("Label", group);
      labelNode->AddComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, top}, {kDisplayWidth, kRowHeight});
      auto* label = labelNode->AddComponent<Label>(text, 70.0f);
      label->SetAlignment(Label::Alignment::MiddleCenter);
      label->SetBold(true);
      label->SetOutline({0, 0, 0, 1}, 4.0f);
    }
    ++row;
  }
  return canvasNode;
}

}  // namespace arena
