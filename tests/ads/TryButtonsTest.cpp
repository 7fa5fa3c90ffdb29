// The try buttons (their trial states, countdown and colours), the menu's money offer and
// the promotion panel, in the real menu.
#include "AdsTestScene.h"
#include "ads/CheckButtonAd.h"
#include "ads/PopupAds.h"
#include "content/ads/AdsContent.h"
#include "platform/ui/Image.h"

namespace arena::test {
namespace {

// Label(), Id() and Face() go through button, so they work only after Build; tests that find their
// buttons by path use just the inherited helpers.
struct TryButtonsTest : AdsTest {
  MainMenu* menu = nullptr;
  Button* button = nullptr;

  // The menu with the try button of character id on its canvas.
  void Build(int id) {
    menu = LoadMenu();
    // The node name carries the id, and Label() rebuilds the same path from the component's id.
    button = AdsContent::BuildTryButton("Try" + std::to_string(id), Scene::Find("Canvas"), ui::Anchor::Center, {0, 0},
                                        {240, 80}, id);
    Frames(1);
  }
  std::string Label() const { return Text(("Canvas/Try" + std::to_string(Id()) + "/Status/Label").c_str()); }
  int Id() const { return button->GetComponent<CheckButtonAd>()->id; }
  Image* Face() const { return button->GetNode()->GetChild(0)->GetComponent<Image>(); }
};

TEST_F(TryButtonsTest, TrialCountdown_ShowsTheRemainingTimeThenTryAgain) {
  Build(2);
  Seconds(1);
  ASSERT_TRUE(VideoReady());
  // The trial began at 900 and the clock reads 1000, so 100 of its 120 seconds are gone and 0:20
  // is left. Running frames does not move this clock.
  Prefs::SetInt("TimeIDTry2", clockSeconds - 100);
  Seconds(0.5f);
  EXPECT_EQ(Label(), "0:20");
  EXPECT_FALSE(button->Interactable());
  EXPECT_EQ(Face()->Color(), menu->unavailableColor);
  // 1020 - 900 is exactly 120, which already counts as over.
  clockSeconds += 20;  // 120 s in
  Seconds(0.25f);
  EXPECT_EQ(Label(), "TRY");
  EXPECT_EQ(Prefs::GetInt("TimeIDTry2"), -1);
  // The label is checked first; the press state and colour get another quarter second to follow.
  Seconds(0.25f);
  EXPECT_TRUE(button->Interactable());
  EXPECT_EQ(Face()->Color(), menu->tryButtonColor);
}

TEST_F(TryButtonsTest, TrialPastMidnight_EndsThere) {
  Build(1);
  Seconds(1);
  // 23:59:50, ten seconds before midnight. Start and clock are equal, so the full 2:00 shows.
  clockSeconds = 86390;
  Prefs::SetInt("TimeIDTry1", 86390);
  Seconds(0.5f);
  EXPECT_EQ(Label(), "2:00");
  // Only 20 seconds have really passed, but the clock holds no date: 10 - 86390 is negative, and
  // the trial is expected to end instead of showing 1:40.
  clockSeconds = 10;  // twenty seconds later, a new day
  Seconds(0.5f);
  EXPECT_EQ(Label(), "TRY");
  EXPECT_EQ(Prefs::GetInt("TimeIDTry1"), -1);
}

TEST_F(TryButtonsTest, BoughtDuringATrial_ShowsOwned) {
  Build(4);
  Seconds(1);
  // Ten seconds into the trial, 110 remain: 1:50.
  Prefs::SetInt("TimeIDTry4", clockSeconds - 10);
  Seconds(0.5f);
  EXPECT_EQ(Label(), "1:50");
  // Owning the character wins over a trial still running, and the button's face is hidden.
  Prefs::SetString("CharacterIsOwned4", "OK");
  Seconds(0.5f);
  EXPECT_EQ(Label(), "OWNED");
  EXPECT_FALSE(button->Interactable());
  EXPECT_FALSE(Face()->Enabled());
}

TEST_F(TryButtonsTest, Unavailable_WithNoVideoAndForCharactersSixAndUp) {
  // Set before the menu loads, because its ads manager requests a video from the start.
  SetAds(0.0f);
  Build(3);
  Seconds(1);
  // The text is the same as on a usable button; only the colour and the press state differ.
  EXPECT_EQ(Label(), "TRY");
  EXPECT_FALSE(button->Interactable());
  EXPECT_EQ(Face()->Color(), menu->unavailableColor);
  SetAds(1.0f);
  Seconds(3);  // the failed load is tried again
  ASSERT_TRUE(VideoReady());
  EXPECT_TRUE(button->Interactable());
  Button* seven = AdsContent::BuildTryButton("Try7", Scene::Find("Canvas"), ui::Anchor::Top, {0, 0}, {240, 80}, 7);
  Seconds(0.5f);
  EXPECT_FALSE(seven->Interactable()) << "a video is ready, but character 7 cannot be tried";
  EXPECT_EQ(Text("Canvas/Try7/Status/Label"), "TRY");
  // With no listener, even a forced click could start nothing.
  EXPECT_EQ(seven->onClick.ListenerCount(), 0u);
}

TEST_F(TryButtonsTest, PressingTry_WatchesAndStartsTheTrialOfThatCharacter) {
  Build(5);
  Seconds(1);
  // 46800 + 300 + 7 = 47107, the start time expected below. The clock stands still during the
  // video, so the match is exact.
  clockSeconds = 13 * 3600 + 5 * 60 + 7;
  ASSERT_TRUE(button->Interactable());
  button->Click();
  // The character and the reward code (2 for a trial) are stored at the press; the start time
  // follows only with the payout.
  EXPECT_EQ(Prefs::GetInt("IDCharacterTry"), 5);
  EXPECT_EQ(Prefs::GetInt("VideoAdRewarded"), 2);
  WatchToTheEnd();
  Close();
  // The payout comes one second after the reward is earned; the extra 0.05 s is three frames of
  // margin.
  Seconds(1.05f);
  EXPECT_EQ(Prefs::GetInt("TimeIDTry5"), 47107);
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 5);
  Seconds(0.5f);
  EXPECT_EQ(Label(), "2:00");
}

TEST_F(TryButtonsTest, CharacterPage_TryStartsTheTrialAndHighlightsTheCharacter) {
  // The page has its own try buttons, so Build is not needed.
  menu = LoadMenu();
  Scene::Find("Canvas/CharacterPage")->SetActive(true);
  Seconds(1);
  Button* tryThree = ButtonAt("Canvas/CharacterPage/Window/Grid/Character3/Buttons/Try");
  ASSERT_NE(tryThree, nullptr);
  ASSERT_TRUE(tryThree->Interactable());
  tryThree->Click();
  WatchToTheEnd();
  Close();
  Seconds(1.5f);
  // This test leaves the clock at its default, so the stored start is 1000.
  EXPECT_EQ(Prefs::GetInt("TimeIDTry3"), clockSeconds);
  EXPECT_EQ(Prefs::GetInt("CurrentCharacter"), 3);
  EXPECT_TRUE(Scene::Find("Canvas/CharacterPage/Window/Grid/Character3/Highlight")->ActiveSelf());
  EXPECT_EQ(Text("Canvas/CharacterPage/Window/Grid/Character3/Buttons/Try/Status/Label"), "2:00");
  EXPECT_EQ(Text("Canvas/CharacterPage/Window/Grid/Character0/Buttons/Try/Status/Label"), "OWNED");
}

TEST_F(TryButtonsTest, MoneyOffer_FollowsTheVideo) {
  SetAds(0.0f);
  LoadMenu();
  Button* money = ButtonAt("Canvas/FreeMoney");
  Image* light = Scene::Find("Canvas/FreeMoney/Status")->GetComponent<Image>();
  Seconds(1);
  EXPECT_FALSE(money->Interactable());
  EXPECT_EQ(light->Color(), ui::palette::kRed);
  // Clicks the disabled button as well, to show that the press itself starts no video.
  money->Click();
  Frames(2);
  EXPECT_FALSE(ads.Showing());
  SetAds(1.0f);
  Seconds(3);
  EXPECT_TRUE(money->Interactable());
  EXPECT_EQ(light->Color(), ui::palette::kGreen);
}

TEST_F(TryButtonsTest, PromotionPanel_ShowsTheNextCoverEachTime) {
  struct Case {
    const char* firstFlag;
    int stored;
    int shown;
    int next;
  };
  const Case cases[] = {
      {"", 0, 19, 0},      // first run: the last of the 20 covers, then back to 0
      {"OK", 17, 17, 19},  // entry 18 is skipped
      {"OK", 19, 19, 0},
      {"OK", 4, 4, 5},
  };
  // Each pass sets the prefs before opening the panel in a newly loaded menu. The panel shows one
  // cover and stores the number for the next opening: 17 stores 19, and 19 wraps to 0.
  for (const Case& c : cases) {
    Prefs::SetString("FirstIDGamePopupAds", c.firstFlag);
    Prefs::SetInt("IDGamePopupAds", c.stored);
    MainMenu* m = LoadMenu();
    m->PanelMoreGame();
    Frames(1);
    PopupAds* popup = Scene::Find("Canvas/MoreGamePanel")->GetComponent<PopupAds>();
    ASSERT_EQ(popup->listCover.size(), 20u);
    EXPECT_EQ(popup->idGame, c.shown) << c.stored;
    EXPECT_EQ(Text("Canvas/MoreGamePanel/Window/Name"), AdsContent::PromotedGameNames()[c.shown]);
    EXPECT_EQ(Scene::Find("Canvas/MoreGamePanel/Window/Frame/Cover")->GetComponent<Image>()->Texture(),
              popup->listCover[c.shown]);
    EXPECT_EQ(Prefs::GetInt("IDGamePopupAds"), c.next) << c.stored;
    EXPECT_EQ(Prefs::GetString("FirstIDGamePopupAds"), "OK");
  }
  std::vector<std::string> opened;
  // The opener holds a reference to the local list, so it is cleared before the list goes out of
  // scope.
  Application::SetURLOpener([&opened](const std::string& url) { opened.push_back(url); });
  // The last case left cover 4 showing, so the opened address must end in 4; the call with 33 must
  // add nothing.
  ButtonAt("Canvas/MoreGamePanel/Window/Get")->Click();
  Scene::Find("Canvas/MoreGamePanel")->GetComponent<PopupAds>()->LinkToGooglePlay(33);
  Application::SetURLOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u) << "33 is no promoted game";
  EXPECT_EQ(opened[0], "https://games.arena-studio.example/promoted/4");
}

}  // namespace
}  // namespace arena::test
