#pragma once
// The character screen of the main menu: choosing the character with next and previous,
// buying the selected one for 10000 money, and the upgrade panel that raises one of its
// three ratings (ATTACK = weapon, SKILL = jump, SPEED = speed) a level for
// 500 x (level + 1) money, up to level 4. Every change refreshes the menu
// (MainMenu::UpdateMainMenuUI) and every button clicks.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace arena {

class Node;

class CharacterScreen : public Component, public SceneSingleton<CharacterScreen> {
 public:
  static constexpr int kCharacterPrice = 10000;
  static constexpr int kMaxUpgradeLevel = 4;

  // Child 1 is the body: its child 1 the title, child 2 the level text, child 3 the buy
  // button (child 0) and the five level marks (children 1-5).
  Ref<Node> upgradePanel;
  int idUpgrade = -1;     // 0 ATTACK, 1 SKILL, 2 SPEED
  int levelUpgrade = -1;  // the level when the panel opened

  void OnClickNextCharacter();
  void OnClickPreviousCharacter();
  void OnClickBuyCharacter();
  void PanelUpgrade(int id);
  void OnClickUpgrade();

  // Money for raising a rating from level to level + 1.
  static int UpgradeCost(int level) { return 500 * level + 500; }
  // The panel text of a level 0-4 ("LV.1 -> LV.2" ... "LV.MAX").
  static const char* LevelText(int level);
  // The title of an upgrade kind 0-2.
  static const char* UpgradeTitle(int id);

  std::string TypeName() const override { return "CharacterScreen"; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static int CharacterCount();
  static void RefreshMenu();
};

}  // namespace arena
