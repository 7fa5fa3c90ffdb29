/*
 * Keeps a button in step with what the preferences say about the rewarded video and, for a
 * character, about ownership and a running trial. OnCreate and OnStart find the parts, then
 * OnUpdate polls the state and repaints, for a character through CheckCharacter. A click goes
 * through ButtonTry, which leaves its request in the preferences for AdManager; the start time of
 * the trial comes back the same way, and CheckCharacter counts down from it.
 */
#include "ads/CheckButtonAd.h"

#include <cstdlib>
#include <string>

#include "menus/MainMenu.h"
#include "platform/core/Application.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"
#include "save/RewardedVideoAds.h"
#include "save/SaveData.h"
#include "settings/SoundManager.h"

namespace arena {
namespace {
// Used where no main menu gives them (the same values as the menu's).
const glm::vec4 kTryColor{0.22f, 0.52f, 0.95f, 1.0f};
const glm::vec4 kUnavailableColor{0.45f, 0.45f, 0.5f, 1.0f};
constexpr int kMaxTimeTry = 120;

bool VideoReady() { return SaveData::IsFlagSet(PrefsKeys::RequestRewardAds); }

// "1:05": minutes as a plain number, seconds with two digits.
std::string Remaining(int seconds) {
  if (seconds < 0) seconds = 0;
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}
}  // namespace

int CheckButtonAd::ReturnNowTimeBySecond() { return Application::Now().SecondsOfDay(); }

glm::vec4 CheckButtonAd::TryColor() const {
  return MainMenu::Instance ? MainMenu::Instance->tryButtonColor : kTryColor;
}
glm::vec4 CheckButtonAd::UnavailableColor() const {
  return MainMenu::Instance ? MainMenu::Instance->unavailableColor : kUnavailableColor;
}
int CheckButtonAd::MaxTimeTry() const { return MainMenu::Instance ? MainMenu::Instance->maxTimeTry : kMaxTimeTry; }

void CheckButtonAd::FindParts() {
  if (!button) button = GetComponent<Button>();
  // Once the image is known the second call from OnStart stops here. A missing child leaves the
  // references null, so the code that paints tests each one before use.
  if (type != Type::Character || statusRewardAd) return;
  Node* face = GetNode()->GetChild(0);
  statusRewardAd = face ? face->GetComponent<Image>() : nullptr;
  Node* text = face ? face->GetChild(0) : nullptr;
  statusRewardText = text ? text->GetComponent<Label>() : nullptr;
}

void CheckButtonAd::OnCreate() { FindParts(); }

void CheckButtonAd::OnStart() {
  FindParts();  // a button made at run time gets its form after its creation
  if (type != Type::Character) return;
  if (!CheckCharacter()) return;  // never tried: no click
  // The id is copied when the listener is added, so a later change of the field does not alter
  // which character this click asks for.
  if (Button* b = button.Get()) b->onClick.AddListener([this, character = id] { ButtonTry(character); });
}

void CheckButtonAd::SetUnavailable() {
  if (Button* b = button.Get()) b->SetInteractable(false);
  if (Image* image = statusRewardAd.Get()) image->SetColor(UnavailableColor());
  if (Label* label = statusRewardText.Get()) label->SetText("TRY");
}

// The checks run in order of precedence: not triable or must be bought, then owned, then the
// trial. The first two return before the trial time is read.
bool CheckButtonAd::CheckCharacter() {
  Button* b = button.Get();
  Image* image = statusRewardAd.Get();
  Label* label = statusRewardText.Get();
  if (id >= kTriableCharacters || SaveData::IsFlagSet(PrefsKeys::CharacterIsMustBuy(id))) {
    SetUnavailable();
    return false;
  }
  const std::string owned = Prefs::GetString(PrefsKeys::CharacterIsOwned(id));
  if (owned == PrefsKeys::kFlagSet) {
    if (b) b->SetInteractable(false);
    if (image) image->SetEnabled(false);
    if (label) label->SetText("OWNED");
    return false;
  }
  if (!owned.empty()) return true;  // a value other than the flag: left as it is
  if (image) image->SetEnabled(true);
  const bool ready = VideoReady();
  const int start = Prefs::GetInt(PrefsKeys::TimeIDTry(id));
  if (ready && start == -1) {
    if (b) b->SetInteractable(true);
    if (image) image->SetColor(TryColor());
    if (label) label->SetText("TRY");
  }
  // Must come before the trial branch, which replaces this "TRY" with the countdown when a trial
  // runs while no video is ready.
  if (!ready) SetUnavailable();
  if (start != -1) {
    const int now = ReturnNowTimeBySecond();
    // Seconds of the day: a trial running past midnight ends there (the difference is huge).
    if (std::abs(now - start) < MaxTimeTry()) {
      // With a start of 36000, a limit of 120 and now at 36055, 65 seconds are left and the label
      // reads "1:05".
      if (label) label->SetText(Remaining(start + MaxTimeTry() - now));
      if (image) image->SetColor(UnavailableColor());
      if (b) b->SetInteractable(false);
    } else {
      // -1 means no trial is running; a later pass that reads it while a video is ready makes the
      // button clickable again.
      Prefs::SetInt(PrefsKeys::TimeIDTry(id), -1);
      if (label) label->SetText("TRY");
    }
  }
  return true;
}

void CheckButtonAd::OnUpdate() {
  time += Time::DeltaTime();
  if (time > 0.2f) {
    if (type == Type::Normal)
      if (Button* b = button.Get()) b->SetInteractable(VideoReady());
    time = 0;
  }
  if (statusRewardAd && time > 0.18f) {
    if (type == Type::Normal) {
      if (Image* image = statusRewardAd.Get()) image->SetColor(VideoReady() ? greenColor : redColor);
    } else {
      CheckCharacter();
    }
  }
}

void CheckButtonAd::ButtonTry(int character) {
  // Both values are stored before the video is asked for: AdManager reads the code when the reward
  // is earned and the character id only at the payout.
  Prefs::SetInt(PrefsKeys::IDCharacterTry, character);
  Prefs::SetInt(PrefsKeys::VideoAdRewarded, 2);
  ShowRewardAdNormal();
  PlayClick();
}

}  // namespace arena
