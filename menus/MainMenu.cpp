/*
 * Keeps the menu's widgets in step with the stored prefs: the mode handlers write keys, and
 * UpdateMainMenuUI and the once-a-second pass in OnUpdate read keys back into labels, bars and
 * buttons. OnCreate has to seed the store before OnStart reads it. Choosing a mode writes two
 * strings, and OnClickPlay later needs just one of them to pick the scene.
 * SetCharacterActionButtons is shared by the full refresh and the timed pass, so ownership and
 * trial state look the same from both paths. The ad handlers leave a reward code in the store
 * before they show the ad.
 */
#include "menus/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "menus/CharacterScreen.h"
#include "menus/StoreLinks.h"
#include "platform/core/Application.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/StaggeredCameras.h"
#include "platform/render/Textures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "save/PrefsKeys.h"
#include "save/RewardedVideoAds.h"
#include "save/SaveData.h"
#include "settings/SoundManager.h"

namespace arena {
namespace {

// Each row fills exactly one of its two strings. An empty offlineMode is what marks a mode as
// online when Play is pressed.
struct ModeRow {
  const char* typeGame;
  const char* offlineMode;
};
// Index = the stored "IDTypeGame".
constexpr ModeRow kModes[] = {
    {"IO Mode", ""}, {"Deathmatch Mode", ""}, {"Solo Mode", ""}, {"Battle Royale Mode", ""},
    {"", "Level"},   {"", "Survival"},
};
// Has to equal the number of rows in kModes and of buttons in ApplyModeRow, since it bounds the
// index into both.
constexpr int kModeCount = 6;

constexpr float kBarMaxWidth = 240.0f;
constexpr float kBarHeight = 14.0f;

// An unset reference is skipped, so a scene that lacks one of the panels can still run the
// handlers.
void SetActive(const Ref<Node>& node, bool active) {
  if (Node* n = node.Get()) n->SetActive(active);
}

// Accepts two layouts: the button on the holder itself, which wins, or on its child 0. Null means
// neither was found, and SetInteractable accepts that.
Button* ButtonAt(const Ref<Node>& holder) {
  Node* n = holder.Get();
  if (!n) return nullptr;
  if (auto* b = n->GetComponent<Button>()) return b;
  Node* child = n->GetChild(0);
  return child ? child->GetComponent<Button>() : nullptr;
}

void SetInteractable(Button* button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

// A label on the node itself takes precedence over one further down, so a captioned container
// still yields a label.
Label* LabelAt(Node* node) {
  if (!node) return nullptr;
  if (auto* l = node->GetComponent<Label>()) return l;
  return node->GetComponentInChildren<Label>(true);
}

// Bar width for a rating: 0-240 for 0-15.
float BarWidth(int rating) { return std::clamp(static_cast<float>(rating) / 15.0f, 0.0f, 1.0f) * kBarMaxWidth; }

}  // namespace

void MainMenu::OnCreate() {
  RegisterInstance();
  // Read before any seeding, so that nothing SeedMainMenu writes can change the first-run answer.
  const bool firstRun = Prefs::GetString(PrefsKeys::FirstElo).empty();
  SaveData::SeedMainMenu();
  if (firstRun) SetupDatabase();  // the seeding writes the base ratings on the very first run
  StoreLinks::AllowAll();
}

void MainMenu::OnDestroy() {
  UnregisterInstance();
  // The portrait pictures belong to this menu: the next visit draws into new ones.
  for (uint32_t texture : listRenderTextureAvatar) Textures::Destroy(texture);
  // Emptied so that no destroyed texture handle stays reachable; the index checks against the list
  // size then reject every character.
  listRenderTextureAvatar.clear();
}

void MainMenu::SetupDatabase() { SaveData::WriteBaseRatings(); }

// The scene's model list decides the count; the save's constant stands in only when that list is
// empty.
int MainMenu::CharacterCount() const {
  return listCharacterGO.empty() ? SaveData::kCharacterCount : static_cast<int>(listCharacterGO.size());
}

void MainMenu::OnStart() {
  Time::SetTargetFrameRate(120);
  Time::SetTimeScale(1);
  // The prompt needs a count of at least 6 and no RateGame flag. Resetting the count here means a
  // player who picks "later" is asked again only after it has passed 5 once more.
  if (Prefs::GetInt(PrefsKeys::CountRateGame) > 5 && Prefs::GetString(PrefsKeys::RateGame).empty()) {
    SetActive(rateGamePanel, true);
    Prefs::SetInt(PrefsKeys::CountRateGame, 0);
  }
  SetProfileLabels();
  // The name panel opens at every menu start until the FirstPlayername flag is set.
  if (!SaveData::IsFlagSet(PrefsKeys::FirstPlayername)) SetActive(namePlayerPanel, true);
  // The menu takes touches from its first frame on, under the clearing curtain.
  fadeIn_ = StartRoutine(FadeIn(bgTranstation, 1.0f, Touches::PassThrough));
  StartRoutine(HidePortraitModels());
  UpdateMainMenuUI();
  // The selected character's portrait shows on the menu at once: it is drawn first.
  const int shown = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  // The stored index is checked against the texture list first, because it comes from prefs and
  // the scene may hold fewer portraits.
  if (auto* rollout = listAvatarGO ? listAvatarGO->GetComponent<StaggeredCameras>() : nullptr;
      rollout && shown >= 0 && shown < static_cast<int>(listRenderTextureAvatar.size()))
    rollout->StartFirst(listRenderTextureAvatar[shown]);
  RequestRewardAdNormal();
}

// Reads the store afresh on each call. UpdateMainMenuUI ends up here too, so a screen that changed
// money or gems needs only that one call.
void MainMenu::SetProfileLabels() {
  if (Label* l = eloText.Get()) l->SetText("ELO: " + std::to_string(Prefs::GetInt(PrefsKeys::Elo)));
  if (Label* l = namePlayerText.Get()) l->SetText(Prefs::GetString(PrefsKeys::NamePlayer));
  if (Label* l = moneyText.Get()) l->SetText(std::to_string(Prefs::GetInt(PrefsKeys::Money)));
  if (Label* l = gemText.Get()) l->SetText(std::to_string(Prefs::GetInt(PrefsKeys::Gem)));
}

// --- modes ---

void MainMenu::ApplyModeRow(int type) {
  // The type is used as an index unchecked, so callers must test it against kModeCount first. Both
  // keys are written every time: going from Survival to Deathmatch has to empty OfflineMode, or
  // Play would still load the offline scene.
  Prefs::SetString(PrefsKeys::TypeGame, kModes[type].typeGame);
  Prefs::SetString(PrefsKeys::OfflineMode, kModes[type].offlineMode);
  // The order must match kModes, as one index serves both arrays.
  const Ref<Button>* buttons[] = {&ioButton,           &deathmatchButton, &soloButton,
                                  &battleRoyaleButton, &levelButton,      &survivalButton};
  for (int i = 0; i < kModeCount; ++i) {
    Button* b = buttons[i]->Get();
    if (!b) continue;
    // All the buttons are visited, not just the chosen one, so that the previous highlight goes
    // out.
    if (Node* highlight = b->GetNode()->GetChild(0)) highlight->SetActive(i == type);
  }
}

void MainMenu::ButtonModeGame(int type) {
  Prefs::SetInt(PrefsKeys::IDTypeGame, type);
  // A type outside 0-5 leaves the two mode strings and the highlights as they were.
  if (type >= 0 && type < kModeCount) ApplyModeRow(type);
  PlayClick();
}

// fadingOut_ lets only the first press start a fade and a scene load; further presses just make
// the click sound.
void MainMenu::OnClickPlay() {
  if (!fadingOut_) {
    fadingOut_ = true;
    StopRoutine(fadeIn_);  // pressed during the fade-in: the fade-out takes over the overlay
    const bool online = Prefs::GetString(PrefsKeys::OfflineMode).empty();
    const std::string scene = online ? "Gameplay" : "GameplayOffline";
    // The scene name is captured by value because the callback can run after this function has
    // returned.
    StartRoutine(FadeOut(bgTranstation, 1.0f, [scene] { Scene::LoadScene(scene); }));
  }
  PlayClick();
}

// --- refresh ---

void MainMenu::SetRatingRow(int row, int rating, int level) {
  // The row number is the child index under groupInformation, 1 to 3; child 0 is the portrait.
  Node* group = groupInformation.Get();
  Node* rowNode = group ? group->GetChild(row) : nullptr;
  if (!rowNode) return;
  // The stored rating is the one reached at level 4, and each level below takes one point off.
  // Rating 10 at level 2 gives 10, 8 and 6, drawn 160, 128 and 96 wide.
  const int values[] = {rating, rating + level - 4, rating - 4};  // at level 4, now, at level 0
  for (int bar = 1; bar <= 3; ++bar) {
    Node* barNode = rowNode->GetChild(bar);
    auto* rect = barNode ? barNode->GetComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    rect->SetWidth(BarWidth(values[bar - 1]));
    rect->SetHeight(kBarHeight);
  }
  // Levels are stored from 0 and shown from 1, so the range 0-4 reads LV.1 to LV.5.
  if (Label* label = LabelAt(rowNode->GetChild(5))) label->SetText("LV." + std::to_string(level + 1));
  // Level 4 is the top, so the upgrade button is disabled there.
  if (Node* upgrade = rowNode->GetChild(6)) SetInteractable(upgrade->GetComponent<Button>(), level != 4);
}

void MainMenu::UpdateMainMenuUI() {
  const int c = Prefs::GetInt(PrefsKeys::CurrentCharacter);
  if (Node* group = groupInformation.Get()) {
    if (Node* portrait = group->GetChild(0)) {
      if (auto* image = portrait->GetComponent<Image>();
          image && c >= 0 && c < static_cast<int>(listRenderTextureAvatar.size()))
        image->SetTexture(listRenderTextureAvatar[static_cast<size_t>(c)]);
      // Gives an empty string for an index the list does not cover, which the title below turns
      // into its numbered fallback.
      const auto entry = [c](const std::vector<std::string>& list) {
        return c >= 0 && c < static_cast<int>(list.size()) ? list[static_cast<size_t>(c)] : std::string();
      };
      const std::string name = entry(characterNames);
      if (Label* title = LabelAt(portrait->GetChild(0)))
        title->SetText(name.empty() ? "CHARACTER #" + std::to_string(c + 1) : name);
      if (Label* line = descriptionText.Get()) line->SetText(entry(characterDescriptions));
    }
  }
  // Models are switched only when the selection has changed. tempIDCharacter starts at -1, so the
  // first refresh with a valid index always switches them.
  if (tempIDCharacter != c) {
    for (size_t i = 0; i < listCharacterGO.size(); ++i) SetActive(listCharacterGO[i], static_cast<int>(i) == c);
    tempIDCharacter = c;
  }
  SetCharacterActionButtons(c);
  // Comparing with the price minus one lets a balance of exactly the price buy. An owned character
  // is skipped because its buy button is hidden by the call above.
  if (!SaveData::IsFlagSet(PrefsKeys::CharacterIsOwned(c)))
    SetInteractable(ButtonAt(buyButtonGO), Prefs::GetInt(PrefsKeys::Money) > CharacterScreen::kCharacterPrice - 1);

  SetRatingRow(1, Prefs::GetInt(PrefsKeys::CharacterWeapon(c)), Prefs::GetInt(PrefsKeys::CharacterLevelWeapon(c)));
  SetRatingRow(2, Prefs::GetInt(PrefsKeys::CharacterJump(c)), Prefs::GetInt(PrefsKeys::CharacterLevelJump(c)));
  SetRatingRow(3, Prefs::GetInt(PrefsKeys::CharacterSpeed(c)), Prefs::GetInt(PrefsKeys::CharacterLevelSpeed(c)));
  SetProfileLabels();
  // The campaign level is also stored from 0: a stored 0 reads "LEVEL 1".
  if (Button* b = levelButton.Get())
    if (Label* label = LabelAt(b->GetNode()->GetChild(1)))
      label->SetText("LEVEL " + std::to_string(Prefs::GetInt(PrefsKeys::Level) + 1));
  // Reapplied on each refresh, so the mode strings and highlights follow the stored index after a
  // restart as well.
  const int type = Prefs::GetInt(PrefsKeys::IDTypeGame);
  if (type >= 0 && type < kModeCount) ApplyModeRow(type);
}

std::string MainMenu::FormatRemaining(int seconds) {
  // A trial past its end (before the next sweep) shows 00:00, not negative digits.
  seconds = std::max(0, seconds);
  // For example, 95 seconds gives 95 / 60 = 1 and 95 % 60 = 35, shown as "01:35".
  return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

void MainMenu::SetCharacterActionButtons(int c) {
  const bool owned = SaveData::IsFlagSet(PrefsKeys::CharacterIsOwned(c));
  const int trial = Prefs::GetInt(PrefsKeys::TimeIDTry(c));
  Button* play = ButtonAt(playButtonGO);
  Node* tryNode = tryButtonGO.Get();
  Button* tryButton = tryNode ? tryNode->GetComponent<Button>() : nullptr;
  Label* tryLabel = tryNode ? LabelAt(tryNode->GetChild(0)) : nullptr;
  // A character is playable when owned or when its trial start is anything but -1. Ownership is
  // looked at first for the caption, so an owned character never shows a countdown.
  if (owned || trial != -1) {
    SetInteractable(play, true);
    SetInteractable(tryButton, false);
    // Remaining time is the limit plus the start minus now. A trial begun at second 1000 and
    // viewed at 1045 gives 120 + 1000 - 1045 = 75, shown as "01:15".
    if (tryLabel) tryLabel->SetText(owned ? "TRY" : FormatRemaining(maxTimeTry + trial - ReturnNowTimeBySecond()));
    SetActive(buyButtonGO, false);
    SetActive(selectedButtonGO, true);
  } else {
    SetInteractable(play, false);
    // A trial is paid for with an ad, so the button opens only while the RequestRewardAds flag is
    // set.
    SetInteractable(tryButton, SaveData::IsFlagSet(PrefsKeys::RequestRewardAds));
    if (tryLabel) tryLabel->SetText("TRY");
    SetActive(buyButtonGO, true);
    SetActive(selectedButtonGO, false);
  }
}

int MainMenu::ReturnNowTimeBySecond() { return Application::Now().SecondsOfDay(); }

namespace {
// The close button of the panel on top: the last shown one in drawing order that has one.
Button* TopCloseButton(Node* n) {
  // A hidden node ends the search for its whole subtree, so closed panels are never matched.
  if (!n || !n->ActiveInHierarchy()) return nullptr;
  // Children are searched last to first and before the node itself, so the button drawn latest is
  // found first.
  for (int i = n->ChildCount() - 1; i >= 0; --i)
    if (Button* b = TopCloseButton(n->GetChild(i))) return b;
  // Names must match exactly, and a button that is not interactable is passed over.
  static const char* const kCloseNames[] = {"Close", "Back", "Cancel", "Later", "Done"};
  if (Button* b = n->GetComponent<Button>(); b && b->Interactable())
    for (const char* name : kCloseNames)
      if (n->Name() == name) return b;
  return nullptr;
}
}  // namespace

// Escape closes the panel or page on top, as its own close button does.
bool MainMenu::CloseTopPanel() {
  const std::vector<Node*> roots = Scene::Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Button* close = TopCloseButton(*it)) {
      // Running the button's own listeners, instead of just hiding the panel, keeps whatever else
      // its handler does.
      close->onClick.Invoke();
      return true;
    }
  return false;
}

void MainMenu::OnUpdate() {
  // While a text field has the input, Escape is left to it.
  if (Input::GetKeyDown("escape") && !Input::TextInputActive()) CloseTopPanel();
  time += Time::DeltaTime();
  if (!(time > 1.0f)) return;
  const int now = ReturnNowTimeBySecond();
  for (int id = 0; id < kTrialSweepIds; ++id) {
    // Owned characters are skipped, so their trial stamp stays untouched.
    if (!Prefs::GetString(PrefsKeys::CharacterIsOwned(id)).empty()) continue;
    const int start = Prefs::GetInt(PrefsKeys::TimeIDTry(id));
    if (start == -1) continue;
    // The trial ends once the full limit has passed: with a start of 1000 and a limit of 120,
    // second 1120 writes -1.
    if (std::abs(now - start) >= maxTimeTry) Prefs::SetInt(PrefsKeys::TimeIDTry(id), -1);
  }
  // Comes after the sweep, so a trial that has just ended locks the shown character in the same
  // pass. This call also makes the countdown tick.
  SetCharacterActionButtons(Prefs::GetInt(PrefsKeys::CurrentCharacter));
  time = 0;
}

// --- fades and the portrait models ---

Routine MainMenu::HidePortraitModels() {
  co_await WaitSeconds(0.2f);
  // The fixed wait alone would not cover a slow rollout, so the models stay active until Drawn
  // reports true.
  co_await WaitWhile([this] { return !StaggeredCameras::Drawn(listAvatarGO.Get()); });
  SetActive(listAvatarGO, false);
}

// --- panels ---

void MainMenu::OnClickWatchAdToReciveMoney() {
  // Code 0 stands for money and 2 for a character trial. It is stored before the ad is shown, so
  // it is in place whenever the ad finishes.
  Prefs::SetInt(PrefsKeys::VideoAdRewarded, 0);
  ShowRewardAdNormal();
  PlayClick();
}

void MainMenu::OnClickWatchAdToTryCharacter() {
  // The trial goes to the character shown when the button was pressed.
  Prefs::SetInt(PrefsKeys::IDCharacterTry, Prefs::GetInt(PrefsKeys::CurrentCharacter));
  Prefs::SetInt(PrefsKeys::VideoAdRewarded, 2);
  ShowRewardAdNormal();
  PlayClick();
}

void MainMenu::PanelNamePlayer() {
  SetActive(namePlayerPanel, true);
  PlayClick();
}
void MainMenu::PanelFailedLeague() {
  SetActive(failedLeaguePanel, true);
  PlayClick();
}
void MainMenu::PanelWinningLeague() {
  SetActive(winningLeaguePanel, true);
  PlayClick();
}
void MainMenu::PanelRewardsLeague() {
  SetActive(rewardsLeaguePanel, true);
  PlayClick();
}
void MainMenu::PanelSetting() {
  SetActive(settingPanel, true);
  PlayClick();
}
void MainMenu::PanelMoreGame() {
  SetActive(moreGamePanel, true);
  PlayClick();
}

void MainMenu::RateGame() {
  SaveData::SetFlag(PrefsKeys::RateGame);
  SetActive(rateGamePanel, false);
  Application::OpenURL(StoreLinks::OwnStorePage());
  PlayClick();
}

// Leaves the RateGame flag unset, which is what allows OnStart to ask again.
void MainMenu::LaterRateGame() {
  SetActive(rateGamePanel, false);
  PlayClick();
}

// Sets the same flag as rating does; OnStart tests only that flag, so both answers stop the prompt
// for good.
void MainMenu::NeverRateGame() {
  SaveData::SetFlag(PrefsKeys::RateGame);
  SetActive(rateGamePanel, false);
  PlayClick();
}

// An index outside the promoted list opens nothing and only clicks.
void MainMenu::LinkToGooglePlay(int idGame) {
  if (idGame >= 0 && idGame < StoreLinks::kPromotedGameCount) Application::OpenURL(StoreLinks::PromotedGame(idGame));
  PlayClick();
}

void MainMenu::ExitGame() {
  PlayClick();
  Application::Quit();
}

void MainMenu::Ranking() { PlayClick(); }

}  // namespace arena
