#pragma once
// Ties the preferences store to the frame: each frame's writes are committed at its end,
// and a durable commit (with a fresh backup) happens at every scene load, when the game
// goes to the background and at quit. When the store says progress is not being saved (a
// folder that cannot be written, a full disk), the player is told once, on screen, for 8 s.
#include "platform/core/EngineService.h"

class PrefsStore;

namespace arena {

class Node;

class PrefsService : public EngineService {
 public:
  explicit PrefsService(PrefsStore& store) : store_(store) {}
  const char* ServiceName() const override { return "prefs"; }
  int Priority() const override { return 900; }
  void AfterUpdate(float deltaTime) override;
  void EndFrame() override;
  void SceneLoaded(const std::string& scene) override;
  void ApplicationPause(bool paused) override;
  void Shutdown() override;

 private:
  void ShowNotice();

  PrefsStore& store_;
  int shownSerial_ = 0;  // the store's notice last shown
  bool sceneReady_ = false;
  double hideAt_ = 0;
  Node* notice_ = nullptr;  // the notice's canvas while shown (the scene owns it)
};

// Registers the script lines that read and write preferences: expect-pref, set-pref.
void RegisterPrefsAutomation();

}  // namespace arena
