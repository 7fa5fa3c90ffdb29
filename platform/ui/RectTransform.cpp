/*
 * Works out rects on demand by climbing the node tree: Rect() asks ParentRect(), which asks the
 * nearest ancestor's Rect(), until a canvas supplies the outermost one. Nothing is cached, so the
 * cost of a query grows with the depth of nested rects. The screen and world queries convert that
 * result through the canvas.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <sstream>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace arena {

UiRect NodeRect(const Node* node) {
  for (const Node* n = node; n; n = n->Parent()) {
    if (const auto* rt = n->GetComponent<RectTransform>()) return rt->Rect();
    if (const auto* canvas = n->GetComponent<Canvas>()) return canvas->RootRect();
  }
  return {};
}

UiRect RectTransform::ParentRect() const {
  const Node* node = GetNode();
  if (node->GetComponent<Canvas>()) return node->GetComponent<Canvas>()->RootRect();
  for (const Node* n = node->Parent(); n; n = n->Parent()) {
    // The canvas is tested before the RectTransform, so children of a canvas node that has both
    // get the safe rect instead of the whole one.
    if (const auto* canvas = n->GetComponent<Canvas>()) return fullBleed_ ? canvas->RootRect() : canvas->SafeRect();
    if (const auto* rt = n->GetComponent<RectTransform>()) {
      const UiRect parent = rt->Rect();
      // This flag matters only below another rect; directly under the canvas, fullBleed_ decides.
      const Canvas* canvas = keepsInSafeArea_ ? GetCanvas() : nullptr;
      return canvas ? parent.Intersection(canvas->SafeRect()) : parent;
    }
  }
  return {};
}

UiRect RectTransform::Rect() const {
  const Node* node = GetNode();
  // The canvas node's own rect is the canvas.
  if (const auto* canvas = node->GetComponent<Canvas>()) return canvas->RootRect();
  const UiRect p = ParentRect();
  const glm::vec2 boxMin = p.PointAt(anchorMin_);
  const glm::vec2 boxMax = p.PointAt(anchorMax_);
  // In a parent 200 wide with anchors 0 and 1, sizeDelta -20, pivot 0.5 and position 5, the width
  // is 180, the pivot lands at 105 and the left edge at 15.
  const glm::vec2 size = (boxMax - boxMin) + sizeDelta_;
  const glm::vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot_ + anchoredPosition_;
  const glm::vec2 topLeft = pivotAt - size * pivot_;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::SetWidth(float width) {
  const UiRect p = ParentRect();
  // Solves Rect()'s size formula for sizeDelta: width 150 under full stretch in a 200 wide parent
  // stores -50.
  sizeDelta_.x = width - p.width * (anchorMax_.x - anchorMin_.x);
}

void RectTransform::SetHeight(float height) {
  const UiRect p = ParentRect();
  sizeDelta_.y = height - p.height * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
  anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
  anchoredPosition_ = position;
  sizeDelta_ = size;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  sizeDelta_ = {-(left + right), -(top + bottom)};
  // Uneven margins move the centred pivot by half their difference: left 15 and right 5 give
  // sizeDelta -20 and position 5, so a 200 wide parent is filled from 15 to 195.
  anchoredPosition_ = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

Canvas* RectTransform::GetCanvas() const { return Canvas::Of(GetNode()); }

UiRect RectTransform::ScreenRect() const {
  const UiRect r = Rect();
  const Canvas* canvas = GetCanvas();
  const float s = canvas ? canvas->ScaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

glm::vec2 RectTransform::ScreenPosition() const {
  const Canvas* canvas = GetCanvas();
  const glm::vec2 p = Rect().PointAt(pivot_);
  return canvas ? canvas->CanvasToScreen(p) : p;
}

void RectTransform::SetScreenPosition(glm::vec2 windowPixels) {
  const Canvas* canvas = GetCanvas();
  const glm::vec2 target = canvas ? canvas->ScreenToCanvas(windowPixels) : windowPixels;
  // The pivot moves one for one with anchoredPosition_, so adding the remaining distance lands it
  // on the target whatever the anchors are.
  anchoredPosition_ += target - Rect().PointAt(pivot_);
}

glm::vec3 RectTransform::WorldPosition(const glm::mat4& cameraView) const {
  const Canvas* canvas = GetCanvas();
  const glm::vec2 p = Rect().PointAt(pivot_);
  // Without a canvas there is nothing to convert with, so the layout coordinates are returned as
  // they are.
  if (!canvas) return glm::vec3(p, 0);
  if (canvas->Mode() == Canvas::RenderMode::Screen) return glm::vec3(canvas->CanvasToScreen(p), 0);
  return glm::vec3(canvas->CanvasToWorld(cameraView) * glm::vec4(p, 0, 1));
}

std::string RectTransform::DumpState() const {
  const UiRect r = Rect();
  std::ostringstream out;
  out << "rect=" << std::lround(r.x) << ',' << std::lround(r.y) << ' ' << std::lround(r.width) << 'x'
      << std::lround(r.height);
  return out.str();
}

}  // namespace arena
