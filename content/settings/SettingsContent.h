#pragma once
// The settings and sound side of every scene: the sound templates and the two sound
// managers, the menu's music, the post-processing volume that the quality levels switch,
// a Setting that re-applies the stored sound and quality when the scene starts, and the
// settings panel with its control layout editor.
namespace arena {

class Node;

class SettingsContent {
 public:
  // Names of the sound templates (each plays its clip once when created, then removes itself).
  static constexpr const char* kClickRight = "click_positive";
  static constexpr const char* kClickWrong = "click_negative";

  // Registers every sound template (idempotent).
  static void RegisterSoundTemplates();
  // The application-wide interface sound player (menu scene; it survives later loads).
  static void AddSoundManager();
  // The menu's looping music.
  static void AddMenuMusic();
  // The combat sounds of a gameplay scene.
  static void AddGameplaySounds();
  // The scene's post-processing volume and the Setting that applies sound and quality.
  static void AddSceneSettings();
  // The settings panel (hidden) on canvas, with the control layout editor on its own
  // canvas above everything. Returns the panel.
  static Node* BuildSettingsPanel(Node* canvas);
};

}  // namespace arena
