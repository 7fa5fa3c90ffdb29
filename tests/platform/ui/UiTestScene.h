/*
 * Feeds pointer events straight into the interface service through HandlePointer, so a tap reaches
 * the widgets without a frame having to run; Frames drives the whole engine for what depends on
 * the frame loop, such as injected keys and text. SetUp registers the service with the engine, and
 * a test then builds a canvas, hangs rects under it and touches them by window position. TearDown
 * takes the scene and service down again and resets the process-wide Input and Screen state, which
 * would otherwise leak into the next test.
 */
#pragma once
// Small interface scenes for the toolkit's tests: an engine with the interface service
// (drawing without a renderer), a 1920x1080 window, and helpers to build elements and
// touch them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiService.h"

namespace arena::test {

class UiTest : public ::testing::Test {
 public:
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    Input::Reset();
    engine.AddService(&ui);
  }
  void TearDown() override {
    // Nodes go first, while the service they were used with is still registered with the engine.
    Scene::DestroyEverything();
    engine.RemoveService(&ui);
    Input::Reset();
    Screen::SetSize(1920, 1080);
    Screen::SetSafeInsets({});
  }

  Node* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Node* n = Node::Create(name);
    n->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return n;
  }
  // A node with a rect at (x, y) top-left of size w x h in its parent (anchored top-left).
  static Node* MakeRect(Node* parent, const std::string& name, float x, float y, float w, float h) {
    Node* n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return n;
  }
  static Image* MakeImage(Node* parent, const std::string& name, float x, float y, float w, float h) {
    return MakeRect(parent, name, x, y, w, h)->AddComponent<Image>();
  }
  // The listener copies the pointer, not the count, so the int must outlive the button. With null
  // no listener is added.
  static Button* MakeButton(Node* parent, const std::string& name, float x, float y, float w, float h,
                            int* clicks = nullptr) {
    Node* n = MakeRect(parent, name, x, y, w, h);
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  void Pointer(UiService::Pointer::Phase phase, glm::vec2 at, int id = 0) {
    UiService::Pointer p;
    p.id = id;
    p.phase = phase;
    p.position = at;
    ui.HandlePointer(p);
  }
  void Down(glm::vec2 at, int id = 0) { Pointer(UiService::Pointer::Phase::Down, at, id); }
  void Move(glm::vec2 at, int id = 0) { Pointer(UiService::Pointer::Phase::Move, at, id); }
  void Up(glm::vec2 at, int id = 0) { Pointer(UiService::Pointer::Phase::Up, at, id); }
  // Press and release share one position and one pointer id, with no move between them.
  void Tap(glm::vec2 at, int id = 0) {
    Down(at, id);
    Up(at, id);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  // An empty result means the raycast found no node at that point.
  static std::string HitName(const UiService& ui, glm::vec2 at) {
    const Node* n = ui.Raycast(at);
    return n ? n->Name() : "";
  }

  Engine engine;
  UiService ui{false};
};

}  // namespace arena::test
