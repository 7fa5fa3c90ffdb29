/*
 * Changes the saved selection, ownership and ratings of the current character, then has the main
 * menu redraw. Each handler reads the current character from Prefs at the moment of the click, so
 * the screen holds no selection of its own. An upgrade takes two calls: PanelUpgrade records the
 * rating and its level and fills the panel, and OnClickUpgrade then pays for what was recorded.
 */
#include "menus/CharacterScreen.h"

#include "menus/MainMenu.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "settings/SoundManager.h"

namespace arena {
namespace {
const char* const kUpgradeTitles[] = {"ATTACK", "SKILL", "SPEED"};
const char* const kLevelTexts[] = {"LV.1 -> LV.2", "LV.2 -> LV.3", "LV.3 -> LV.4", "LV.4 -> LV.5", "LV.MAX"};

// Maps an upgrade kind to the saved rating of character c. An unknown kind gives an empty key,
// which OnClickUpgrade tests before it writes anything.
std::string LevelKey(int id, int c) {
  switch (id) {
    case 0: return PrefsKeys::CharacterLevelWeapon(c);
    case 1: return PrefsKeys::CharacterLevelJump(c);
    case 2: return PrefsKeys::CharacterLevelSpeed(c);
    default: return {};
  }
}

// Takes a label on the node itself first and searches its children only when there is none, so the
// text may sit at either place in the panel.
Label* LabelAt(Node* node) {
  if (!node) return nullptr;
  if (auto* l = node->GetComponent<Label>()) return l;
  return node->GetComponentInChildren<Label>(true);
}
}  // namespace

void CharacterScreen::OnCreate() { RegisterInstance(); }

void CharacterScreen::OnDestroy() { UnregisterInstance(); }

const char* CharacterScreen::LevelText(int level) {
  return level >= 0 && level <= kMaxUpgradeLevel ? kLevelTexts[level] : "";
}

const char* CharacterScreen::UpgradeTitle(int id) { return id >= 0 && id <= 2 ? kUpgradeTitles[id] : ""; }

int CharacterScreen::CharacterCount() {
  // The menu's count is used while a menu exists, and the save data's constant otherwise. Both
  // stepping handlers wrap around this number.
  return MainMenu::Instance ? MainMenu::Instance->CharacterCount() : SaveData::kCharacterCount;
}

void CharacterScreen::RefreshMenu() {
  if (MainMenu::Instance) MainMenu::Instance->UpdateMainMenuUI();
}

void CharacterScreen::OnClickNextCharacter() {
  const int c = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  // Steps past the last character back to 0: with a count of 12, 11 goes to 0 and 4 goes to 5.
  Prefs::SetInt(PrefsKeys::CurrentCharacter, c + 1 >= CharacterCount() ? 0 : c + 1);
  RefreshMenu();
  PlayClick();
}

void CharacterScreen::OnClickPreviousCharacter() {
  const int c = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  Prefs::SetInt(PrefsKeys::CurrentCharacter, c - 1 < 0 ? CharacterCount() - 1 : c - 1);
  RefreshMenu();
  PlayClick();
}

void CharacterScreen::OnClickBuyCharacter() {
  const int c = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  const int money = Prefs::GetInt(PrefsKeys::Money);
  // The same test as money >= kCharacterPrice: 10000 is enough and leaves 0, while 9999 is refused
  // with only the click sound.
  if (money > kCharacterPrice - 1) {
    Prefs::SetInt(PrefsKeys::Money, money - kCharacterPrice);
    SaveData::SetFlag(PrefsKeys::CharacterIsOwned(c));
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundCoin();
  }
  RefreshMenu();
  PlayClick();
}

void CharacterScreen::PanelUpgrade(int id) {
  Node* panel = upgradePanel.Get();
  if (panel) panel->SetActive(true);
  const int c = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  // Remembered because OnClickUpgrade takes no argument and has to know which rating the panel is
  // showing.
  idUpgrade = id;
  Node* body = panel ? panel->GetChild(1) : nullptr;
  if (id >= 0 && id <= 2) {
    if (Label* title = LabelAt(body ? body->GetChild(1) : nullptr)) title->SetText(kUpgradeTitles[id]);
    levelUpgrade = Prefs::GetInt(LevelKey(id, c));
  }
  if (levelUpgrade >= 0 && levelUpgrade <= kMaxUpgradeLevel)
    if (Label* text = LabelAt(body ? body->GetChild(2) : nullptr)) text->SetText(kLevelTexts[levelUpgrade]);
  if (Node* marks = body ? body->GetChild(3) : nullptr) {
    // Lights exactly one mark for a level from 0 to 4: level 2 lights child 3. Counting starts at
    // 1 because child 0 is the buy button.
    for (int i = 1; i <= 5; ++i)
      if (Node* mark = marks->GetChild(i)) mark->SetActive(i == levelUpgrade + 1);
    if (Node* buy = marks->GetChild(0))
      if (auto* button = buy->GetComponent<Button>())
        // At the top level there is nothing left to buy, whatever the balance.
        button->SetInteractable(levelUpgrade < kMaxUpgradeLevel &&
                                Prefs::GetInt(PrefsKeys::Money) >= UpgradeCost(levelUpgrade));
  }
  PlayClick();
}

void CharacterScreen::OnClickUpgrade() {
  const int c = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  const std::string key = LevelKey(idUpgrade, c);
  // Priced by the level the panel showed, so the player pays the cost that was checked when it
  // opened: level 2 costs 500 x 2 + 500 = 1500.
  const int cost = UpgradeCost(levelUpgrade);
  // The panel's button is only live when this is affordable and below the top level; the
  // same holds here, so a rating never passes level 4 and the money never goes negative.
  if (!key.empty() && levelUpgrade >= 0 && levelUpgrade < kMaxUpgradeLevel && Prefs::GetInt(key) < kMaxUpgradeLevel &&
      Prefs::GetInt(PrefsKeys::Money) >= cost) {
    Prefs::SetInt(key, Prefs::GetInt(key) + 1);
    Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) - cost);
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundCoin();
  }
  RefreshMenu();
  // levelUpgrade is not raised after a purchase, so the panel closes here and the next
  // PanelUpgrade call reads the new level.
  if (Node* panel = upgradePanel.Get()) panel->SetActive(false);
  PlayClick();
}

}  // namespace arena
