/*
 * Supplies the fixture that menu tests build on. It starts each test from empty preferences,
 * routes the clock and opened links into its own fields, and undoes this at the end. Tests load
 * the menu, advance frames and look nodes up by scene path.
 */
#pragma once
// The real menu scenes, driven headless by the engine, with the local clock under control.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "menus/MainMenu.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace arena::test {

struct MenuTest : ::testing::Test {
  Engine engine;
  int clockSeconds = 1000;

  void SetUp() override {
    Prefs::DeleteAll();
    RegisterContent();
    // clockSeconds counts from midnight, so 1055 gives 0:17:35. It is read at each call, so
    // assigning the field moves the time.
    Application::SetClock([this] { return LocalTime{clockSeconds / 3600, clockSeconds / 60 % 60, clockSeconds % 60}; });
    Application::SetURLOpener([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    Scene::DestroyEverything();
    // Both callbacks capture this fixture, so they are removed before it is destroyed.
    Application::SetClock(nullptr);
    Application::SetURLOpener(nullptr);
    Prefs::DeleteAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  MainMenu* LoadMenu() {
    engine.LoadSceneNow("MainMenu");
    // One frame runs before the menu is handed out, so tests see it after its first step.
    Frames(1);
    return MainMenu::Instance;
  }
  static std::string Text(const char* path) {
    Node* n = Scene::Find(path);
    if (!n) return "<no node " + std::string(path) + ">";
    Label* l = n->GetComponent<Label>() ? n->GetComponent<Label>() : n->GetComponentInChildren<Label>(true);
    return l ? l->Text() : "<no label>";
  }
  static bool Active(const char* path) {
    Node* n = Scene::Find(path);
    return n && n->ActiveInHierarchy();
  }
  static Button* ButtonAt(const char* path) {
    Node* n = Scene::Find(path);
    return n ? n->GetComponent<Button>() : nullptr;
  }
  std::vector<std::string> opened;
};

}  // namespace arena::test
