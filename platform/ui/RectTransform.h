#pragma once
// The rectangle of an interface node, laid out inside its parent's rectangle.
//
// Units are the canvas's interface units (see Canvas.h): origin at the top-left, +y DOWN.
// Anchors are normalized points of the parent rect (0,0 = its top-left corner, 1,1 = its
// bottom-right). The anchor box spans anchorMin..anchorMax; the rect's size is the anchor
// box's size plus sizeDelta; the pivot (normalized point of the rect itself) sits at the
// point of the anchor box given by the pivot, moved by anchoredPosition.
// So with both anchors at one point, sizeDelta is the size and anchoredPosition the offset
// of the pivot from that anchor; with stretched anchors, sizeDelta is how much bigger the
// rect is than its anchor box (negative: margins).
//
// The parent rect is that of the nearest ancestor with a RectTransform, or the canvas's
// safe rect (the canvas less a notch's insets; its whole rect for a full-bleed rect);
// nodes without one in between are transparent. A node's own position, rotation
// and scale are not used by interface layout. Rects are computed when asked, so a change
// anywhere shows at once in every rect below it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace arena {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 a) { anchorMin_ = a; }
  void SetAnchorMax(glm::vec2 a) { anchorMax_ = a; }
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetPivot(glm::vec2 p) { pivot_ = p; }
  void SetAnchoredPosition(glm::vec2 p) { anchoredPosition_ = p; }
  void SetSizeDelta(glm::vec2 s) { sizeDelta_ = s; }
  // A full-bleed rect lays out in the canvas's whole rect, safe-area insets and all
  // (backgrounds, dimmers, fades); others hanging from the canvas stay inside its safe rect.
  bool FullBleed() const { return fullBleed_; }
  void SetFullBleed(bool fullBleed) { fullBleed_ = fullBleed; }
  // A rect deeper down (an area of controls inside a full-bleed panel) can ask for its
  // parent rect cut to the canvas's safe rect as well.
  bool KeepsInSafeArea() const { return keepsInSafeArea_; }
  void SetKeepsInSafeArea(bool keeps) { keepsInSafeArea_ = keeps; }

  // Sets the width (height) of the rect itself, whatever the anchors; the pivot stays.
  void SetWidth(float width);
  void SetHeight(float height);
  float Width() const { return Rect().width; }
  float Height() const { return Rect().height; }

  // --- shorthands for building layouts ---
  // Anchors and pivot at one normalized point, the pivot at position from it, this size.
  void Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);
  // Fills the parent rect, inset by the margins (left, top, right, bottom).
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // --- derived ---
  // In canvas units.
  UiRect Rect() const;
  UiRect ParentRect() const;
  // In window pixels (screen canvases; for world canvases this is canvas units).
  UiRect ScreenRect() const;
  // The pivot point in window pixels; setting it moves anchoredPosition so that the pivot
  // lands there.
  glm::vec2 ScreenPosition() const;
  void SetScreenPosition(glm::vec2 windowPixels);
  // World position of the pivot (world canvases; a screen canvas gives window pixels, z 0).
  glm::vec3 WorldPosition(const glm::mat4& cameraView = glm::mat4(1.0f)) const;
  Canvas* GetCanvas() const;

  std::string DumpState() const override;

 private:
  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0.0f, 0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  bool fullBleed_ = false;
  bool keepsInSafeArea_ = false;
};

// The rect of any interface node: its RectTransform's, else its parent's (or the canvas's).
UiRect NodeRect(const Node* node);

}  // namespace arena
