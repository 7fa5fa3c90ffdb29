/*
 * Links the settings controls to the preferences and to the systems they steer. The click handlers
 * store the choice first and then update switches, sound or picture, since most of the display
 * code reads the stored state back. Several Setting objects can be alive at once, sharing state
 * only through the preferences and the QualityProbe instance. OnStart fills in first-run defaults
 * before it shows or applies anything, and OnActivate redraws from the preferences.
 */
#include "settings/Setting.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "settings/ColorPalette.h"
#include "settings/ControlPositions.h"
#include "settings/QualityLevels.h"
#include "settings/QualityProbe.h"
#include "settings/SoundManager.h"
#include "settings/UIDrag.h"

namespace arena {
namespace {
// Only the exact flag value counts as on; any other stored text is off.
bool SoundOn() { return Prefs::GetString(PrefsKeys::Sound) == PrefsKeys::kFlagSet; }
// NaN and infinity become 0, as std::clamp would let NaN through to the listener. 1.3 becomes 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
void SetShown(const Ref<Node>& node, bool shown) {
  if (Node* n = node.Get()) n->SetActive(shown);
}
}  // namespace

void Setting::OnCreate() {
  if (Slider* slider = volumeSlider.Get()) {
    // The listener holds a Ref instead of a raw this, so a slider that outlives this Setting calls
    // nothing.
    Ref<Setting> self(this);
    slider->onValueChanged.AddListener([self](float) {
      if (Setting* s = self.Get()) s->OnValueChangedVolume();
    });
  }
}

void Setting::OnStart() {
  // Runs again in each new scene until the flag is set, so Quality stays 0 while a probe is still
  // measuring.
  if (Prefs::GetString(PrefsKeys::FirstQuality).empty()) {
    Prefs::SetInt(PrefsKeys::Quality, 0);
    // The probe sets the flag once it has measured; where it cannot, the default stays.
    if (!QualityProbe::Start()) SaveData::SetFlag(PrefsKeys::FirstQuality);
  }
  if (Prefs::GetString(PrefsKeys::FirstSound).empty()) {
    SaveData::SetFlag(PrefsKeys::Sound);
    SaveData::SetFlag(PrefsKeys::FirstSound);
  }
  ShowSoundSwitch();
  ShowQualityMarks();
  ShowSwitch(switchOffAutoAim, switchOnAutoAim, SaveData::IsFlagSet(PrefsKeys::AutoAim));
  ShowSwitch(switchOffColorBlind, switchOnColorBlind, ColorPalette::ColorBlind());
  if (Prefs::GetString(PrefsKeys::FirstSoundSlider).empty()) {
    // Must come before the slider and the listener read the preference below, or the first run
    // would begin without the full volume.
    Prefs::SetFloat(PrefsKeys::SoundSlider, 1.0f);
    SaveData::SetFlag(PrefsKeys::FirstSoundSlider);
  }
  if (!SoundOn()) AudioListener::SetVolume(0.0f);
  if (Slider* slider = volumeSlider.Get()) {
    slider->SetValue(Prefs::GetFloat(PrefsKeys::SoundSlider));
    // Set directly because OnValueChangedVolume returns early on a Setting that is not the
    // panel's.
    AudioListener::SetVolume(StoredMasterVolume());
  } else {
    // Without a slider of its own the scene still hears the stored volume.
    AudioListener::SetVolume(StoredMasterVolume());
  }
  HandleQuality();
}

void Setting::OnActivate() {
  ShowSoundSwitch();
  ShowQualityMarks();
  ShowSwitch(switchOffAutoAim, switchOnAutoAim, SaveData::IsFlagSet(PrefsKeys::AutoAim));
  ShowSwitch(switchOffColorBlind, switchOnColorBlind, ColorPalette::ColorBlind());
  if (Slider* slider = volumeSlider.Get()) slider->SetValue(Prefs::GetFloat(PrefsKeys::SoundSlider));
}

// The switch mutes without touching the stored slider value, so 0.7 is heard as 0 while off and as
// 0.7 once on again.
float Setting::StoredMasterVolume() { return SoundOn() ? Clamp01(Prefs::GetFloat(PrefsKeys::SoundSlider)) : 0.0f; }

void Setting::ShowSwitch(const Ref<Node>& off, const Ref<Node>& on, bool isOn) {
  // Needs both nodes: if one is absent the other keeps its state, so a lone node is never toggled.
  if (!off.Get() || !on.Get()) return;
  SetShown(on, isOn);
  SetShown(off, !isOn);
}

void Setting::ShowSoundSwitch() { ShowSwitch(switchOffSound, switchOnSound, SoundOn()); }

void Setting::ShowQualityMarks() {
  // A stored level with no matching button leaves every mark hidden.
  const int quality = Prefs::GetInt(PrefsKeys::Quality);
  for (size_t i = 0; i < listButton.size(); ++i)
    if (Button* b = listButton[i].Get())
      if (Node* mark = b->GetNode()->GetChild(0)) mark->SetActive(static_cast<int>(i) == quality);
}

void Setting::OnClickSound(int type) {
  if (type != 0)
    SaveData::SetFlag(PrefsKeys::Sound);
  else
    Prefs::SetString(PrefsKeys::Sound, "");
  ShowSoundSwitch();
  const Slider* slider = volumeSlider.Get();
  // The slider's live value wins over the stored one; without a slider the preference is used.
  const float volume = slider ? slider->Value() : Prefs::GetFloat(PrefsKeys::SoundSlider);
  AudioListener::SetVolume(type != 0 ? Clamp01(volume) : 0.0f);
  PlayClick();
}

void Setting::OnValueChangedVolume() {
  if (!isForSettingPanel) return;
  Slider* slider = volumeSlider.Get();
  if (!slider) return;
  if (isReady1) {
    // The first notification restores the stored volume instead of saving what the slider reports,
    // so setting up the panel can't overwrite it. Updating without notifying keeps this handler
    // from calling itself.
    slider->SetValueWithoutNotify(Prefs::GetFloat(PrefsKeys::SoundSlider));
    isReady1 = false;
    return;
  }
  const float value = slider->Value();
  // Saved even while the sound is off, so the new volume is heard when it is switched on. The
  // value is stored as it is and clamped only on use.
  Prefs::SetFloat(PrefsKeys::SoundSlider, value);
  Log::Info(Str("volume: ", value));
  AudioListener::SetVolume(SoundOn() ? Clamp01(value) : 0.0f);
}

void Setting::OnClickQuality(int type) {
  Prefs::SetInt(PrefsKeys::Quality, type);
  SaveData::SetFlag(PrefsKeys::FirstQuality);  // the player's own choice: the probe stops
  // The probe has to be gone before HandleQuality runs below, which would otherwise apply the
  // level being measured instead of the player's.
  QualityProbe::Cancel();
  ShowQualityMarks();
  PlayClick();
  HandleQuality();
}

void Setting::OnClickAutoAim(int type) {
  if (type != 0)
    SaveData::SetFlag(PrefsKeys::AutoAim);
  else
    Prefs::SetString(PrefsKeys::AutoAim, "");
  ShowSwitch(switchOffAutoAim, switchOnAutoAim, type != 0);
  PlayClick();
}

void Setting::OnClickColorBlind(int type) {
  ColorPalette::SetColorBlind(type != 0);
  ShowSwitch(switchOffColorBlind, switchOnColorBlind, type != 0);
  PlayClick();
}

void Setting::OnClickEditControl() {
  SetShown(editControlPanel, true);
  PlayClick();
}

void Setting::OnClickDefaultControl() {
  // Preferences first, then the drag handles: ReloadPosition called earlier would find the old
  // positions.
  ControlPositions::RestoreDefaults();
  for (UIDrag* drag : FindAll<UIDrag>()) drag->ReloadPosition();
  PlayClick();
}

// Called by the probe on every Setting when it finishes. The probe is still registered then, but
// its level equals the stored one.
void Setting::RefreshQuality() {
  ShowQualityMarks();
  HandleQuality();
}

void Setting::HandleQuality() {
  // While the first-launch measurement runs, the level it measures stays on screen.
  QualityLevels::Apply(QualityProbe::Instance ? QualityProbe::Instance->level : Prefs::GetInt(PrefsKeys::Quality));
}

}  // namespace arena
