#pragma once
// The root of a tree of interface nodes.
//
// Screen canvas (the default): drawn over the 3D view. Its interface units are those of
// a reference surface (1920x1080 unless told otherwise) scaled to the view (see Screen.h).
// By default the canvas expands: the scale factor (view pixels per unit) is the largest at
// which the whole reference surface fits, so the canvas is never narrower nor lower than
// the reference and a layout made for it never runs into itself on a wider (20:9) or
// squarer view: the spare room opens between what hangs from opposite edges. With
// SetMatchWidthOrHeight the factor instead blends between fitting the width (match 0) and
// fitting the height (match 1) on a logarithmic scale. Units: origin top-left, +y down.
//
// SafeRect() is the canvas less the view's safe-area insets (Screen::SafeInsets): a rect
// whose parent is the canvas lays out in it, unless it covers the whole screen
// (RectTransform::SetFullBleed: backgrounds, dimmers, fades).
//
// World canvas: a flat board in the 3D view (overhead bars and names) of Size() interface
// units, each WorldUnitsPerUnit() metres, centred on the canvas node and drawn with the 3D
// camera and depth test. With FacesCamera() it turns to face the camera every frame
// (upright on the screen); otherwise it takes the node's rotation: units +x along the
// node's +X, +y along its -Y, so it reads correctly to a camera looking along the node's
// +Z (the cameras' left-handed view: seen from the side its -Z points to).
// World canvases receive no touches.
//
// Canvases draw in SortOrder() (lower first, then in creation order); the later one is on
// top and gets touches first. Nested canvases are not supported: a Canvas below another
// canvas's node starts a separate tree drawn by its own order.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace arena {

class Canvas : public Component {
 public:
  enum class RenderMode { Screen, World };

  RenderMode Mode() const { return mode_; }

  // --- screen canvases ---
  glm::vec2 ReferenceSize() const { return referenceSize_; }
  void SetReferenceSize(glm::vec2 size);  // each side > 0
  float MatchWidthOrHeight() const { return match_; }
  // Blends as described above (clamped to 0-1) instead of expanding.
  void SetMatchWidthOrHeight(float match);
  bool Expands() const { return expand_; }
  void SetExpand() { expand_ = true; }
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  // --- world canvases ---
  // Makes this a world canvas of sizeUnits interface units, each worldUnitsPerUnit metres.
  void SetWorldSpace(glm::vec2 sizeUnits, float worldUnitsPerUnit);
  void SetScreenSpace() { mode_ = RenderMode::Screen; }
  float WorldUnitsPerUnit() const { return worldUnitsPerUnit_; }
  bool FacesCamera() const { return facesCamera_; }
  void SetFacesCamera(bool faces) { facesCamera_ = faces; }

  // --- derived ---
  // Screen: view pixels per interface unit for the current view size.
  float ScaleFactor() const;
  // The factor of an expanding canvas of this reference size on the current view.
  static float ExpandScale(glm::vec2 referenceSize);
  // Canvas size in interface units.
  glm::vec2 Size() const;
  UiRect RootRect() const { return {0, 0, Size().x, Size().y}; }
  // The root rect less the safe-area insets (screen canvases; a world canvas's whole rect).
  UiRect SafeRect() const;
  glm::vec2 ScreenToCanvas(glm::vec2 windowPixels) const { return windowPixels / ScaleFactor(); }
  glm::vec2 CanvasToScreen(glm::vec2 units) const { return units * ScaleFactor(); }
  // World: interface units (top-left origin, +y down) to world space. cameraView (world
  // to view) orients a canvas that faces the camera.
  glm::mat4 CanvasToWorld(const glm::mat4& cameraView) const;

  // The canvas whose tree holds node (the nearest Canvas at or above it), or nullptr.
  static Canvas* Of(const Node* node);

  std::string DumpState() const override;

 private:
  RenderMode mode_ = RenderMode::Screen;
  glm::vec2 referenceSize_{1920.0f, 1080.0f};
  float match_ = 0.5f;
  bool expand_ = true;
  int sortOrder_ = 0;
  glm::vec2 worldSize_{100.0f, 100.0f};
  float worldUnitsPerUnit_ = 0.01f;
  bool facesCamera_ = false;
};

}  // namespace arena
