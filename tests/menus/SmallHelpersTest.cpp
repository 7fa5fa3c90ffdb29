/*
 * Tests for small menu pieces: name entry, splash screen, frame-rate label and a closable panel.
 * The name and splash tests load real scenes and reach their components through the scene, then
 * check stored preferences, labels and colours. The last two build a bare node and wire the
 * component by hand. Time moves only as the tests run frames, so expected values follow from frame
 * counts.
 */
#include "MenuTestScene.h"

#include "menus/BackgroundLogo.h"
#include "menus/CreatorPlayername.h"
#include "menus/ShowFPS.h"
#include "menus/UIPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace arena::test {
namespace {

TEST_F(MenuTest, NameEntry_AcceptsThreeToTwelveCharacters) {
  struct Case {
    std::string name;
    bool accepted;
  };
  // Length counts UTF-16 units, not bytes or visible characters: six emoji make 12 and pass, seven
  // make 14 and fail, while the five Cyrillic letters pass although they take 10 bytes in UTF-8.
  const Case cases[] = {{"Al", false},     {"Ali", true},    {"TwelveLetter", true}, {"ThirteenChars", false},
                        {"Жанна", true},   {"😀😀😀😀😀😀", true},  // 12 UTF-16 units
                        {"😀😀😀😀😀😀😀", false}};
  for (const Case& c : cases) {
    // Must come before the load: a name stored by the previous accepted case would keep the entry
    // panel closed, and the assertion below would stop the test.
    Prefs::DeleteAll();
    LoadMenu();
    auto* creator = Scene::Find("Canvas/NamePlayerPanel")->GetComponent<CreatorPlayername>();
    ASSERT_TRUE(Active("Canvas/NamePlayerPanel"));
    // The rule itself, with no limit on the field.
    creator->inputField->SetCharacterLimit(0);
    creator->inputField->SetText(c.name);
    creator->OnSubmit();
    EXPECT_EQ(Active("Canvas/NamePlayerPanel"), !c.accepted) << c.name;
    EXPECT_EQ(Prefs::GetString("NamePlayer"), c.accepted ? c.name : "") << c.name;
    EXPECT_EQ(Prefs::GetString("FirstPlayername"), c.accepted ? "OK" : "");
    if (c.accepted) {
      EXPECT_EQ(Text("Canvas/Profile/Name"), c.name);
    }
  }
}

TEST_F(MenuTest, NameEntry_CancelGivesARandomNameOnceAndForAll) {
  LoadMenu();
  auto* creator = Scene::Find("Canvas/NamePlayerPanel")->GetComponent<CreatorPlayername>();
  creator->OnCancel();
  const std::string name = Prefs::GetString("NamePlayer");
  // rfind from position 0 can match only at the start, so this is a prefix test; the prefix has 7
  // characters, hence substr(7) below.
  EXPECT_EQ(name.rfind("PLAYER#", 0), 0u);
  const int number = std::stoi(name.substr(7));
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 99999);
  EXPECT_EQ(Text("Canvas/Profile/Name"), name);
  EXPECT_FALSE(Active("Canvas/NamePlayerPanel"));
  // A later visit does not show the entry; cancelling it again keeps the name.
  LoadMenu();
  EXPECT_FALSE(Active("Canvas/NamePlayerPanel"));
  MainMenu::Instance->PanelNamePlayer();
  // Looked up again because the menu was reloaded, so the pointer from the first load is not
  // reused.
  Scene::Find("Canvas/NamePlayerPanel")->GetComponent<CreatorPlayername>()->OnCancel();
  EXPECT_EQ(Prefs::GetString("NamePlayer"), name);
}

TEST_F(MenuTest, Splash_GreyLevelByTimeAndMenuAfterThreeAndAHalfSeconds) {
  engine.LoadSceneNow("Splash");
  auto* splash = FindFirst<BackgroundLogo>();
  ASSERT_NE(splash, nullptr);
  Frames(6);  // 0.1 s
  EXPECT_NEAR(splash->color, 0.6f, 1e-3);
  EXPECT_NEAR(splash->background->Color().r, 0.6f, 1e-3);
  EXPECT_EQ(splash->logo->Color().a, 0.0f);
  for (int i = 0; i < 99; ++i) engine.RunFrame(1.0f / 60.0f);  // 1.75 s: both at full
  EXPECT_NEAR(splash->color, 1.0f, 1e-3);
  EXPECT_NEAR(splash->logo->Color().a, 1.0f, 1e-3);
  // Whatever the frame rate: at 7 fps the menu still opens just after 3.5 s.
  while (Scene::ActiveSceneName() == "Splash" && Time::TimeSinceLevelLoad() < 10) engine.RunFrame(1.0f / 7.0f);
  // The loop also gives up after 10 s in the scene, so this check tells a real change of scene
  // from a timeout.
  EXPECT_EQ(Scene::ActiveSceneName(), "MainMenu");
  // Allows one slow frame of overshoot: from 1.75 s, 13 frames of 1/7 s end near 3.607 s, below
  // the limit of about 3.653 s.
  EXPECT_LT(Time::UnscaledTime(), 3.5 + 1.0 / 7.0 + 0.01);
}

TEST_F(MenuTest, ShowFPS_SettlesAtSixtyForASteadySixtyFramesPerSecond) {
  Node* n = Node::Create("Fps");
  auto* label = n->AddComponent<Label>();
  auto* fps = n->AddComponent<ShowFPS>();
  fps->fpsText = label;
  Frames(400);
  EXPECT_EQ(label->Text(), "FPS: 60");
}

TEST_F(MenuTest, UIPanel_ClosesAndCanRestoreTheGameSpeed) {
  Node* n = Node::Create("Panel");
  auto* panel = n->AddComponent<UIPanel>();
  Time::SetTimeScale(0);
  panel->ClosePanel();
  EXPECT_FALSE(n->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // Reopened so that the second close starts from an active panel, with time still stopped.
  n->SetActive(true);
  panel->isNormalTimeScale = true;
  panel->ClosePanel();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace arena::test
