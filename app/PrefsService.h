#pragma once
// Ties the preferences store to the frame: each frame's writes are committed at its end,
// and a durable commit (with a fresh backup) happens at every scene load, when the game
// goes to the background and at quit.
#include "platform/core/EngineService.h"

class PrefsStore;

namespace arena {

class PrefsService : public EngineService {
 public:
  explicit PrefsService(PrefsStore& store) : store_(store) {}
  const char* ServiceName() const override { return "prefs"; }
  int Priority() const override { return 900; }
  void EndFrame() override;
  void SceneLoaded(const std::string& scene) override;
  void ApplicationPause(bool paused) override;
  void Shutdown() override;

 private:
  PrefsStore& store_;
};

// Registers the script lines that read and write preferences: expect-pref, set-pref.
void RegisterPrefsAutomation();

}  // namespace arena
