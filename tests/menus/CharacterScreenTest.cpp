// The character screen of the real menu scene: next/previous, the menu's buy button, the
// upgrade panel with its costs and cap, and the character page's money and gem prices.
#include "MenuTestScene.h"
#include "menus/CharacterInPage.h"
#include "menus/CharacterPage.h"
#include "menus/CharacterScreen.h"
#include "settings/SoundManager.h"

namespace arena::test {
namespace {

// Each test calls Load itself instead of relying on the fixture's setup, because some preferences
// have to be written before the menu loads. The screen pointer is null until then.
struct CharacterScreenTest : MenuTest {
  CharacterScreen* screen = nullptr;
  void Load() {
    LoadMenu();
    screen = CharacterScreen::Instance;
    // A fatal assertion needs a function that returns nothing, so Load hands the screen over
    // through the field.
    ASSERT_NE(screen, nullptr);
  }
  static Button* UpgradeBuy() { return ButtonAt("Canvas/UpgradePanel/Body/Controls/Buy"); }
  CharacterPage* OpenPage() {
    // Opens the page the way a player does and runs one frame before fetching it, so balances a
    // test wants shown are written first.
    ButtonAt("Canvas/Characters")->Click();
    Frames(1);
    return CharacterPage::Instance;
  }
  static Button* EntryButton(int id, const char* which) {
    return ButtonAt(("Canvas/CharacterPage/Window/Grid/Character" + std::to_string(id) + "/Buttons/" + which).c_str());
  }
};

TEST_F(CharacterScreenTest, NextAndPreviousWrapRoundTheTwelve) {
  Prefs::SetInt("TimeIDTry1", -1);  // no trial (an absent key reads as one begun at midnight)
  Load();
  // Clicks are compared with this starting count, so sounds played while loading do not matter;
  // the three presses below must add exactly three.
  const int clicks = SoundManager::Instance->clicksPlayed;
  // The selection starts at 0, so one step back wraps to 11, and the next step forward wraps to 0
  // again.
  ButtonAt("Canvas/Previous")->Click();
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 11);
  EXPECT_EQ(Text("Canvas/GroupInformation/Portrait/TitleBar"), "PALADIN");
  EXPECT_EQ(Text("Canvas/GroupInformation/Description"), "Mace and tower shield. Skill: a leaping slam.");
  ButtonAt("Canvas/Next")->Click();
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 0);
  ButtonAt("Canvas/Next")->Click();
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 1);
  EXPECT_TRUE(Active("Canvas/BuyButton"));  // character 1 is not owned
  EXPECT_EQ(SoundManager::Instance->clicksPlayed, clicks + 3);
}

TEST_F(CharacterScreenTest, BuyFromTheMenu_NeedsTenThousand) {
  Load();
  // The purchase applies to whichever character this key names, so writing it replaces browsing to
  // character 4.
  Prefs::SetInt("CurrentCharacter", 4);
  Prefs::SetInt("Money", 9999);
  // Calls the handler directly, because the button is off when the money is short; the handler has
  // to refuse on its own.
  screen->OnClickBuyCharacter();
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned4"), "");
  EXPECT_EQ(Prefs::GetInt("Money"), 9999);  // too little money changes nothing
  EXPECT_FALSE(ButtonAt("Canvas/BuyButton/Button")->Interactable());
  // Exactly the price is enough and leaves a balance of 0.
  Prefs::SetInt("Money", 10000);
  screen->OnClickBuyCharacter();
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned4"), "OK");
  EXPECT_EQ(Prefs::GetInt("Money"), 0);
  EXPECT_EQ(Text("Canvas/Money/Value"), "0");
  EXPECT_TRUE(Active("Canvas/Selected"));
}

TEST_F(CharacterScreenTest, Upgrades_CostFiveHundredTimesTheNextLevelUpToTheCap) {
  Load();
  // Covers the four upgrades exactly: 500 + 1000 + 1500 + 2000 = 5000.
  Prefs::SetInt("Money", 5000);
  const char* texts[] = {"LV.1 -> LV.2", "LV.2 -> LV.3", "LV.3 -> LV.4", "LV.4 -> LV.5"};
  const int costs[] = {500, 1000, 1500, 2000};
  // The stored level counts from 0 while the text counts from LV.1, so stored level 2 reads LV.3
  // -> LV.4 and costs 500 * 3 = 1500. A purchase closes the panel, so every round opens it again.
  for (int level = 0; level < 4; ++level) {
    ButtonAt("Canvas/GroupInformation/RowATTACK/Upgrade")->Click();
    EXPECT_TRUE(Active("Canvas/UpgradePanel"));
    EXPECT_EQ(Text("Canvas/UpgradePanel/Body/Title"), "ATTACK");
    EXPECT_EQ(Text("Canvas/UpgradePanel/Body/LevelText"), texts[level]);
    EXPECT_TRUE(Active(("Canvas/UpgradePanel/Body/Controls/Mark" + std::to_string(level + 1)).c_str()));
    ASSERT_TRUE(UpgradeBuy()->Interactable()) << level;
    const int before = Prefs::GetInt("Money");
    UpgradeBuy()->Click();
    EXPECT_EQ(before - Prefs::GetInt("Money"), costs[level]);
    EXPECT_FALSE(Active("Canvas/UpgradePanel"));
  }
  EXPECT_EQ(Prefs::GetInt("Character0LevelWeapon"), 4);
  EXPECT_EQ(Prefs::GetInt("Money"), 0);
  EXPECT_EQ(Text("Canvas/GroupInformation/RowATTACK/Level"), "LV.5");
  EXPECT_FALSE(ButtonAt("Canvas/GroupInformation/RowATTACK/Upgrade")->Interactable());

  // At the cap the panel shows LV.MAX and buying changes nothing, however rich the player.
  Prefs::SetInt("Money", 100000);
  // The row's button is off at the cap, so the panel is opened by its index: 0 is the attack row
  // and 2, used further down, is speed.
  screen->PanelUpgrade(0);
  EXPECT_EQ(Text("Canvas/UpgradePanel/Body/LevelText"), "LV.MAX");
  EXPECT_FALSE(UpgradeBuy()->Interactable());
  // Goes past the disabled button to show that the handler checks the cap itself and takes no
  // money.
  screen->OnClickUpgrade();
  EXPECT_EQ(Prefs::GetInt("Character0LevelWeapon"), 4);
  EXPECT_EQ(Prefs::GetInt("Money"), 100000);

  // Too little money for the next level: the button is off and buying changes nothing.
  Prefs::SetInt("Money", 400);
  screen->PanelUpgrade(2);
  EXPECT_EQ(Text("Canvas/UpgradePanel/Body/Title"), "SPEED");
  EXPECT_FALSE(UpgradeBuy()->Interactable());
  screen->OnClickUpgrade();
  EXPECT_EQ(Prefs::GetInt("Character0LevelSpeed"), 0);
  EXPECT_EQ(Prefs::GetInt("Money"), 400);
}

TEST_F(CharacterScreenTest, Page_PricesAndButtonsFollowTheBalances) {
  Load();
  // One short of the 20000 price, while the gems are exactly at their price of 200, so the two
  // buttons of one entry must differ.
  Prefs::SetInt("Money", 19999);
  Prefs::SetInt("Gem", 200);
  CharacterPage* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Active("Canvas/CharacterPage/Window/Grid/Character0/Highlight"));
  // Character 2: only the gem button.
  EXPECT_FALSE(EntryButton(2, "BuyMoney")->Interactable());
  EXPECT_TRUE(EntryButton(2, "BuyGem")->Interactable());
  EXPECT_EQ(Text("Canvas/CharacterPage/Window/Grid/Character2/Buttons/BuyMoney/Face/Price"), "20000");
  // Characters 6-11 are not sold here: both prices, both buttons off, owned or not.
  Prefs::SetString("CharacterIsOwned7", "OK");
  // Now both balances cover both prices, so a button that is still off cannot be explained by a
  // lack of money or gems.
  Prefs::SetInt("Money", 50000);
  page->UpdateCharacterPageUI();
  for (int id : {6, 7, 11}) {
    EXPECT_FALSE(EntryButton(id, "BuyMoney")->Interactable()) << id;
    EXPECT_FALSE(EntryButton(id, "BuyGem")->Interactable()) << id;
    EXPECT_EQ(
        Text(
            ("Canvas/CharacterPage/Window/Grid/Character" + std::to_string(id) + "/Buttons/BuyGem/Face/Price").c_str()),
        "200");
  }
  // The owned character 0 shows its owned markers.
  EXPECT_TRUE(Active("Canvas/CharacterPage/Window/Grid/Character0/Buttons/BuyMoney/Face/Owned"));
  // The owned marker takes the place of the price, so the two are not shown together.
  EXPECT_FALSE(Active("Canvas/CharacterPage/Window/Grid/Character0/Buttons/BuyMoney/Face/Price"));
  EXPECT_TRUE(Active("Canvas/CharacterPage/Window/Grid/Character0/Buttons/BuyGem/Face/Owned"));
}

TEST_F(CharacterScreenTest, Page_PressingAnUnownedEntryHighlightsButDoesNotSelect) {
  Load();
  // No trial runs for character 3 at first, so pressing the entry moves the highlight but leaves
  // character 0 selected.
  Prefs::SetInt("TimeIDTry3", -1);
  OpenPage();
  ButtonAt("Canvas/CharacterPage/Window/Grid/Character3")->Click();
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 0);
  EXPECT_TRUE(Active("Canvas/CharacterPage/Window/Grid/Character3/Highlight"));
  EXPECT_FALSE(Active("Canvas/CharacterPage/Window/Grid/Character0/Highlight"));
  // A trial running selects it.
  Prefs::SetInt("TimeIDTry3", clockSeconds);
  ButtonAt("Canvas/CharacterPage/Window/Grid/Character3")->Click();
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 3);
}

TEST_F(CharacterScreenTest, Page_BuyWithGemsOrMoneySelectsTheCharacter) {
  Load();
  Prefs::SetInt("Money", 20000);
  // One gem too few, while the money matches its price exactly, so only the purchase with money
  // can succeed.
  Prefs::SetInt("Gem", 199);
  OpenPage();
  EntryButton(5, "BuyGem")->Click();  // not interactable: nothing happens
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned5"), "");
  CharacterInPage* entry = Scene::Find("Canvas/CharacterPage/Window/Grid/Character5")->GetComponent<CharacterInPage>();
  // The argument 1 means paying with gems. Calling the entry skips the disabled button and reaches
  // the balance check inside.
  entry->ButtonBuyCharacter(1);  // too few gems changes nothing even when called
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned5"), "");
  EXPECT_EQ(Prefs::GetInt("Gem"), 199);
  EntryButton(5, "BuyMoney")->Click();
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned5"), "OK");
  EXPECT_EQ(Prefs::GetInt("Money"), 0);
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 5);
  EXPECT_EQ(Text("Canvas/Money/Value"), "0");
  EXPECT_TRUE(Active("Canvas/CharacterPage/Window/Grid/Character5/Buttons/BuyMoney/Face/Owned"));
  Prefs::SetInt("Gem", 200);
  // The gems were written straight to the preferences, so the entry is called directly and the
  // result does not depend on whether its button has been refreshed.
  Scene::Find("Canvas/CharacterPage/Window/Grid/Character4")->GetComponent<CharacterInPage>()->ButtonBuyCharacter(1);
  EXPECT_EQ(Prefs::GetString("CharacterIsOwned4"), "OK");
  EXPECT_EQ(Prefs::GetInt("Gem"), 0);
}

}  // namespace
}  // namespace arena::test
