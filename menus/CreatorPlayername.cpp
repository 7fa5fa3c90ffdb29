/*
 * Takes the player's name once and closes the entry. Submit checks the length and either shows a
 * reason and stays open, or saves the name, while cancel makes up a name if none was given yet.
 * Both paths set the FirstPlayername flag, which OnStart reads to hide the entry on later starts,
 * and both put a newly saved name straight into the menu label.
 */
#include "menus/CreatorPlayername.h"

#include "menus/MainMenu.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "settings/SoundManager.h"

namespace arena {

void CreatorPlayername::OnCreate() {
  if (InputField* field = inputField.Get()) {
    // The text passed by the event is ignored, as OnSubmit reads the field itself.
    field->onSubmit.AddListener([this](const std::string&) { OnSubmit(); });
    field->onCancel.AddListener([this](const std::string&) { OnCancel(); });
  }
}

void CreatorPlayername::OnStart() {
  if (SaveData::IsFlagSet(PrefsKeys::FirstPlayername)) GetNode()->SetActive(false);
}

void CreatorPlayername::ShowNameInMenu(const std::string& name) {
  if (MainMenu* menu = MainMenu::Instance)
    if (Label* label = menu->namePlayerText.Get()) label->SetText(name);
}

void CreatorPlayername::OnSubmit() {
  InputField* field = inputField.Get();
  if (!field) return;
  const std::string text = field->Text();
  // Counted in UTF-16 units rather than bytes, so an accented letter such as é counts as one,
  // while an emoji outside the basic plane counts as two. Two such emoji give 4 and pass the
  // minimum.
  const size_t length = utf8::Utf16Length(text);
  if (length < static_cast<size_t>(kMinLength) || length > static_cast<size_t>(kMaxLength)) {
    ShowMessage(length < static_cast<size_t>(kMinLength) ? kTooShort : kTooLong);
    return;
  }
  // Clears the reason left by an earlier refusal.
  ShowMessage("");
  SaveData::SetFlag(PrefsKeys::FirstPlayername);
  GetNode()->SetActive(false);
  Prefs::SetString(PrefsKeys::NamePlayer, text);
  ShowNameInMenu(text);
  PlayClick();
}

void CreatorPlayername::ShowMessage(const std::string& text) {
  if (Label* label = messageText.Get()) label->SetText(text);
}

void CreatorPlayername::OnCancel() {
  // Without this check a later cancel would replace the chosen name with a random one.
  if (Prefs::GetString(PrefsKeys::FirstPlayername).empty()) {
    const std::string name = "PLAYER#" + std::to_string(Random::Range(0, 100000));
    Prefs::SetString(PrefsKeys::NamePlayer, name);
    ShowNameInMenu(name);
    SaveData::SetFlag(PrefsKeys::FirstPlayername);
  }
  GetNode()->SetActive(false);
  PlayClick();
}

}  // namespace arena
