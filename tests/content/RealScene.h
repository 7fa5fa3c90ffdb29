#pragma once
// The game's own scenes in one process, driven headless by an engine with every service
// a match uses (renderer without a window, physics, navigation, animation, particles,
// interface), on the real content and the real saved-preference keys.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "match/GameManager.h"
#include "platform/anim/AnimationService.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleService.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderService.h"
#include "platform/ui/UiService.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena::test {

class RealSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr unsigned kSeed = 17;

  RealSceneTest() : render(RenderService::CreateHeadless()) {
    engine.AddService(render.get());
    engine.AddService(&physics);
    engine.AddService(&navigation);
    engine.AddService(&animation);
    engine.AddService(&particles);
    engine.AddService(&ui);
  }
  void SetUp() override {
    Prefs::DeleteAll();
    Random::SetSeed(kSeed);
    Time::SetTimeScale(1);
    RegisterContent();
  }
  void TearDown() override {
    if (HasFailure()) std::printf("seed %u\n", kSeed);
    Scene::DestroyEverything();
    Prefs::DeleteAll();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  // An offline match of the given level (0-based, as saved) or Survival, started as the menu
  // starts one, with nobody at the controls.
  // The first start's save, as the menu writes it (the fighters' ratings, the money).
  static void SeedSave() {
    SaveData::SeedMainMenu();
    SaveData::WriteBaseRatings();
  }
  GameManager* StartLevel(int level) {
    SeedSave();
    Prefs::SetString(PrefsKeys::OfflineMode, "Level");
    Prefs::SetInt(PrefsKeys::Level, level);
    return Load("GameplayOffline");
  }
  GameManager* StartSurvival() {
    SeedSave();
    Prefs::SetString(PrefsKeys::OfflineMode, "Survival");
    return Load("GameplayOffline");
  }
  GameManager* Load(const std::string& scene) {
    engine.LoadSceneNow(scene);
    Frames(1);
    return GameManager::Instance;
  }

  std::unique_ptr<RenderService> render;
  PhysicsWorld physics;
  NavigationWorld navigation;
  AnimationService animation;
  ParticleService particles;
  UiService ui{true};
  Engine engine;
};

}  // namespace arena::test
