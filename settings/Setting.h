#pragma once
// The settings panel: sound on/off, the master volume slider, six graphics quality levels,
// auto-aim, the colour-blind palette, the control layout editor and its default layout.
// Every scene carries one Setting on an always-live object (isForSettingPanel false) so
// that the stored sound and quality apply when the scene starts; the panel itself carries
// another (isForSettingPanel true), the only one whose slider stores the volume. Every
// change is written to the preferences at once.
//
// First run: the sound is on at full volume. The quality starts at 0; while "FirstQuality"
// is not set and the frame time can be measured, the QualityProbe picks the highest level
// the device keeps at 60 frames a second (a choice of the player's wins over it).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Button;
class Node;
class Slider;

class Setting : public Component {
 public:
  bool isForSettingPanel = false;
  Ref<Node> editControlPanel;
  Ref<Node> switchOffSound, switchOnSound;
  Ref<Slider> volumeSlider;
  std::vector<Ref<Button>> listButton;  // quality level i at index i; child 0 is its selection mark
  bool isReady1 = true;
  // How the other switches show (either may be absent).
  Ref<Node> switchOffAutoAim, switchOnAutoAim;
  Ref<Node> switchOffColorBlind, switchOnColorBlind;

  void OnClickSound(int type);
  void OnValueChangedVolume();
  void OnClickQuality(int type);
  void OnClickAutoAim(int type);
  void OnClickColorBlind(int type);
  void OnClickEditControl();
  void OnClickDefaultControl();
  void HandleQuality();
  // Shows the stored level's mark and applies it (after the first-launch measurement).
  void RefreshQuality();

  // Master volume for the stored sound switch and volume.
  static float StoredMasterVolume();

  std::string TypeName() const override { return "Setting"; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  // Each time the panel shows, its switches and marks show the stored state at once.
  void OnActivate() override;

 private:
  void ShowSoundSwitch();
  void ShowQualityMarks();
  void ShowSwitch(const Ref<Node>& off, const Ref<Node>& on, bool isOn);
};

}  // namespace arena
