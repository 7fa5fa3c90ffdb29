#pragma once
// First launch: picks the graphics quality the device sustains. While "FirstQuality" is not
// set, it draws the game at level 5 and steps down a level whenever the measured frame
// time of a level is slower than 60 frames a second, stores the first level that keeps
// the pace under "Quality" and sets "FirstQuality". A level the player chooses in the
// meantime wins (Cancel). It runs only where real frame time exists (a window on the wall
// clock): headless and scripted runs keep level 0. A run killed while measuring measures
// again at the next launch.
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace arena {

class QualityProbe : public Component, public SceneSingleton<QualityProbe> {
 public:
  static constexpr float kWarmUpSeconds = 0.5f;   // of each level, not measured
  static constexpr float kMeasureSeconds = 1.5f;  // of each level, averaged
  static constexpr float kTargetFrameSeconds = 1.0f / 60.0f;
  static constexpr float kTolerance = 1.1f;  // a 60 Hz display's frames pass, with jitter

  // Set by the program when frames run on the wall clock in a window.
  static inline bool allowed = false;

  // Starts measuring (once per run); false when it cannot run here.
  static bool Start();
  // Stops without storing anything.
  static void Cancel();

  // The level a measurement keeps: the highest level whose average frame time passes.
  static bool Passes(float averageFrameSeconds) { return averageFrameSeconds <= kTargetFrameSeconds * kTolerance; }

  int level = 5;

  std::string TypeName() const override { return "QualityProbe"; }
  std::string DumpState() const override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Finish(int chosen);
  float elapsed_ = 0.0f;
  float measured_ = 0.0f;
  int frames_ = 0;
};

}  // namespace arena
