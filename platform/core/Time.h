#pragma once
// Game time. Frame time is scaled by the time scale; a time scale of 0 freezes frame
// time, physics steps and scaled waits. The engine advances it; game code only reads it.
namespace arena {

class Time {
 public:
  // Scaled length of the current frame, or the physics-step length inside a physics step.
  static float DeltaTime();
  // Unscaled length of the current frame.
  static float UnscaledDeltaTime();
  // Length of one physics step: 0.02 s.
  static float FixedDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);  // clamped to >= 0
  // Scaled time since the program started, and since the current scene was loaded.
  static double GameTime();
  static float TimeSinceLevelLoad();
  // Unscaled time since the program started.
  static double UnscaledTime();
  // Frames completed since the program started (0 during the first frame).
  static long FrameCount();
  // Frames per second the loop aims for when it paces itself; <= 0 means as fast as it can.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool InPhysicsStep();
  // True between the start and the end of a frame (false during a scene load).
  static bool InFrame();

 private:
  friend class Engine;
  friend class Scene;
  // sceneRuns false: a frame of a suspended scene (frame time 0, game time stands still).
  static void BeginFrame(float unscaledDelta, bool sceneRuns = true);
  static void EndFrame();
  static void SetInPhysicsStep(bool inStep);
  static void ResetLevelTime();
  static void ResetAll();
};

}  // namespace arena
