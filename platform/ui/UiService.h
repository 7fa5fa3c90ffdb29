#pragma once
// The interface service: routes the pointer to interface elements, keeps the focused text
// field and feeds it typed text, and draws every canvas.
//
// Each frame (input step, after the input service): every pointer event of Input goes
// through HandlePointer; typed text, backspace, return and escape go to the focused field.
// Drawing: the renderer asks for the frame's geometry once per rendered frame; screen
// canvases in sort order over the 3D view, world canvases inside the 3D view.
//
// Routing: the element hit is the topmost live graphic that receives touches under the
// pointer (later canvases over earlier ones, children over their parent, later siblings
// over earlier ones), skipping subtrees whose CanvasGroup does not block raycasts and
// elements of a non-interactable Selectable (touches pass through them). Each kind of
// event then goes to the nearest handler of that kind at or above the element hit (see
// PointerHandler.h); a handler that is not interactable swallows it and fires nothing.
// Pointers are independent: a finger can hold the run control while another taps.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiGeometry.h"

namespace arena {

class Canvas;
class Component;
class Graphic;
class InputField;
class Node;
class UiRenderBridge;

class UiService : public EngineService {
 public:
  struct Pointer {
    enum class Phase { Down, Move, Up };
    int id = 0;
    Phase phase = Phase::Down;
    glm::vec2 position{0};  // window pixels, origin top-left
  };

  // drawWithRenderer: hand the geometry to the renderer each rendered frame.
  explicit UiService(bool drawWithRenderer = true);
  ~UiService() override;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  // The service of the running engine, or nullptr.
  static UiService* Current();

  const char* ServiceName() const override { return "ui"; }
  int Priority() const override { return 50; }
  void PollEvents() override;
  void AfterUpdate(float deltaTime) override;
  void SceneUnloading(const std::string& scene) override;

  // --- routing ---
  void HandlePointer(const Pointer& pointer);
  // A mouse-wheel turn over a point scrolls the nearest scroll view there.
  void HandleWheel(glm::vec2 windowPixels, glm::vec2 notches);
  // The node of the topmost graphic under a window point that would take a touch.
  Node* Raycast(glm::vec2 windowPixels) const;
  // The component that would get an event of this kind at the point (nullptr: none).
  Component* HandlerAt(glm::vec2 windowPixels, PointerHandler::Kind kind) const;
  // The nearest live handler of a kind at or above node (regardless of interactable).
  static Component* FindHandler(const Node* node, PointerHandler::Kind kind);
  // Whether a handler would act now (live and interactable, groups included).
  static bool Accepts(const Component* handler);
  bool AnyPointerDown() const { return !presses_.empty(); }

  // --- focus and typing ---
  InputField* Focused() const;
  void SetFocus(InputField* field);
  void HandleText(const std::string& utf8);
  enum class EditKey { Backspace, Return, Escape };
  void HandleKey(EditKey key);

  // --- drawing ---
  // Screen canvases in window pixels of this size; world canvases oriented by cameraView.
  void BuildGeometry(UiGeometry& out, glm::ivec2 windowSize, const glm::mat4& cameraView) const;
  // Screen canvases in drawing order (lowest first).
  static std::vector<Canvas*> ScreenCanvases();

 private:
  struct Press {
    Ref<Component> down, click, drag;
    bool dragging = false;
    glm::vec2 pressPosition{0}, lastPosition{0};
  };
  void PointerDownAt(const Pointer& p);
  void PointerMoveAt(const Pointer& p);
  void PointerUpAt(const Pointer& p);
  void DrawCanvas(UiGeometry& out, const Canvas& canvas, glm::ivec2 windowSize, const glm::mat4& view) const;
  // clip: the scissor in force (window pixels) or nullptr; masks apply on screen canvases.
  void DrawNode(UiGeometry& out, const Node* node, float alpha, float pixelsPerUnit, const glm::ivec4* clip,
                bool screen) const;
  void DrawCaret(UiGeometry& out, const InputField& field, float alpha) const;

  std::map<int, Press> presses_;
  Ref<InputField> focused_;
  std::unique_ptr<UiRenderBridge> bridge_;
};

}  // namespace arena
