#pragma once
// The root of a tree of interface nodes.
//
// Screen canvas (the default): drawn over the 3D view. Its interface units are those of
// a reference surface (1920x1080 unless told otherwise) scaled to the window: the scale
// factor (window pixels per unit) blends between fitting the width (match 0) and fitting
// the height (match 1) on a logarithmic scale, so the canvas keeps the reference width,
// the reference height, or something in between, and its other side follows the window's
// aspect. Landscape and portrait windows both work. Units: origin top-left, +y down.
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
  void SetMatchWidthOrHeight(float match);  // clamped to 0-1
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
  // Screen: window pixels per interface unit for the current window size.
  float ScaleFactor() const;
  // Canvas size in interface units.
  glm::vec2 Size() const;
  UiRect RootRect() const { return {0, 0, Size().x, Size().y}; }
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
  int sortOrder_ = 0;
  glm::vec2 worldSize_{100.0f, 100.0f};
  float worldUnitsPerUnit_ = 0.01f;
  bool facesCamera_ = false;
};

}  // namespace arena
