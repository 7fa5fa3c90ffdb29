/*
 * Gives each ads test its own engine, ads service and emptied prefs, and moves game time only by
 * running frames of 1/60 s. The local clock is separate and stands still until a test changes
 * clockSeconds. Prefs, scene, clock and time scale live outside the fixture, so TearDown resets
 * them for the next test.
 */
#pragma once
// The real menu scene with the simulated ads service, the local clock under control.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdManager.h"
#include "content/Content.h"
#include "menus/MainMenu.h"
#include "platform/ads/AdsService.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace arena::test {

struct AdsTest : ::testing::Test {
  Engine engine;
  AdsService ads;
  int clockSeconds = 1000;

  void SetUp() override {
    Prefs::DeleteAll();
    Prefs::SetString("FirstPlayername", "OK");
    RegisterContent();
    // The fields are worked out at each call, so a new clockSeconds counts at once: 47107 reads as
    // 13:05:07.
    Application::SetClock([this] { return LocalTime{clockSeconds / 3600, clockSeconds / 60 % 60, clockSeconds % 60}; });
    engine.AddService(&ads);
  }
  void TearDown() override {
    Scene::DestroyEverything();
    // ads is declared after engine and so destroyed first; the engine must let go of it before
    // that.
    engine.RemoveService(&ads);
    Application::SetClock(nullptr);
    Time::SetTimeScale(1);
    Prefs::DeleteAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  // Rounds to the nearest frame, since a float product just under a whole number would lose one:
  // 1.05 s gives 63 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  void SetAds(float fill, bool offline = false) {
    // Starts from the current settings so that the video length and close time stay as they were.
    AdsSettings s = ads.Settings();
    s.fillRate = fill;
    s.offline = offline;
    ads.SetSettings(s);
  }
  MainMenu* LoadMenu() {
    engine.LoadSceneNow("MainMenu");
    Frames(1);
    return MainMenu::Instance;
  }
  static bool VideoReady() { return Prefs::GetString("RequestRewardAds") == "OK"; }
  // Plays the video on screen to its end (the reward is earned) without closing it.
  void WatchToTheEnd() {
    Frames(1);
    ASSERT_TRUE(ads.Showing());
    while (ads.VideoElapsed() < ads.Settings().videoLength) Frames(1);
    Frames(1);  // the earned event arrives at the next frame
  }
  void Close() {
    ads.PressClose();
    Frames(1);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_FALSE(ads.Showing());
  }
  static std::string Text(const char* path) {
    Node* n = Scene::Find(path);
    // A marker instead of a null makes a wrong path show up in the failed comparison.
    if (!n) return "<no node " + std::string(path) + ">";
    Label* l = n->GetComponent<Label>() ? n->GetComponent<Label>() : n->GetComponentInChildren<Label>(true);
    return l ? l->Text() : "<no label>";
  }
  static Button* ButtonAt(const char* path) {
    Node* n = Scene::Find(path);
    return n ? n->GetComponent<Button>() : nullptr;
  }
};

}  // namespace arena::test
