/*
 * Derives the state of each prize from stored clear flags and pays it once. PrizeProgress splits
 * an id into row and kind and is the single source for both the display and the payment test.
 * UpdateRewardPageUI draws from it and binds each claim button to its id; ButtonClaimReward tests
 * again, pays, and redraws the menu and this page.
 */
#include "menus/RewardPage.h"

#include <algorithm>

#include "menus/FighterCard.h"
#include "menus/MainMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/HandleDatabase.h"
#include "save/PrefsKeys.h"
#include "settings/SoundManager.h"

namespace arena {
using namespace PageLayout;
namespace K = PrefsKeys;

namespace {
bool IsSet(const std::string& key) { return !Prefs::GetString(key).empty(); }

// Counts flags in whatever order the stages were cleared.
int ClearedStages(int ch) {
  int n = 0;
  for (int s = 0; s < HandleDatabase::kStageCount; ++s) n += IsSet(K::ChapterStageClear(ch, s)) ? 1 : 0;
  return n;
}
}  // namespace

RewardPage::Progress RewardPage::PrizeProgress(int id) {
  // The id must not be negative. Id 7 splits into row 1 and kind 3: league round 5 with character
  // 1.
  const int row = id / kPrizesPerRow;
  Progress p;
  switch (id % kPrizesPerRow) {
    // The count only feeds the bar; whether the prize is earned depends on the flag of stage 4
    // alone.
    case 0: p = {std::min(ClearedStages(row), 5), 5, IsSet(K::ChapterStageClear(row, 4))}; break;
    case 1: p = {ClearedStages(row), 10, IsSet(K::ChapterStageClear(row, 9))}; break;
    case 2:
    case 3: {
      const bool won = IsSet(K::CharacterRoundOfLeagueClear(row, id % kPrizesPerRow == 2 ? 2 : 5));
      p = {won ? 1 : 0, 1, won};
      break;
    }
  }
  return p;
}

void RewardPage::UpdateRewardPageUI() {
  Node* rows = listContent.Get();
  if (!rows) return;
  for (int i = 0; i < rows->ChildCount(); ++i) {
    Node* entries = At(rows, {i, 0});
    for (int j = 0; j < kPrizesPerRow; ++j) {
      Node* entry = At(entries, {j});
      if (!entry) continue;
      const int id = kPrizesPerRow * i + j;
      Node* picture = At(entry, {0, 2});
      SetPortrait(picture, i);
      SetText(picture, {0, 0}, "CHARACTER #" + std::to_string(i + 1));
      if (j < 2) SetText(entry, {1}, "CHAPTER #" + std::to_string(i + 1));
      Button* claim = ButtonAt(entry, {3, 1});
      // Replaced, not added, because this runs on every showing and added listeners would pile up.
      // The id is captured by value, since the loop moves on.
      if (claim) claim->onClick.ReplaceListeners([this, id] { ButtonClaimReward(id); });

      const Progress p = PrizeProgress(id);
      if (auto* bar = At(entry, {4, 1, 0}) ? At(entry, {4, 1, 0})->GetComponent<RectTransform>() : nullptr) {
        // With 3 of 5 stages the bar is 344 * 0.6 = 206.4 wide.
        bar->SetWidth(Lerp(0.0f, kBarWidth, static_cast<float>(p.n) / static_cast<float>(p.of)));
        bar->SetHeight(kBarHeight);
      }
      SetText(entry, {4, 1, 1}, std::to_string(p.n) + "/" + std::to_string(p.of));

      const bool claimed = IsSet(K::Reward(id));
      const bool light = claimed || p.earned;
      if (Image* background = entry->GetComponent<Image>())
        background->SetColor(light ? lightBackground : normalBackground);
      SetActive(entry, {3}, light);
      SetActive(entry, {4}, !light);
      if (claim) claim->SetInteractable(!claimed && p.earned);
      SetText(entry, {3, 1, 0}, claimed ? "CLAIMED" : "CLAIM");
    }
  }
}

void RewardPage::ButtonClaimReward(int idReward) {
  // The negative test must come first, ahead of the key and progress lookups.
  if (idReward < 0 || IsSet(K::Reward(idReward)) || !PrizeProgress(idReward).earned) {
    Log::Info("reward " + std::to_string(idReward) + " is claimed already or not earned; nothing paid");
    return;
  }
  Prefs::SetString(K::Reward(idReward), K::kFlagSet);
  std::string text;
  // Rows hold four prizes, so the parity of the id equals that of its place in the row: id 5 is
  // place 1 and pays gems.
  if (idReward % 2 == 1) {
    Prefs::SetInt(K::Gem, Prefs::GetInt(K::Gem) + kGemPrize);
    // The popup texts are written out by hand and have to be changed together with kGemPrize and
    // kMoneyPrize.
    text = "20 GEMS";
  } else {
    Prefs::SetInt(K::Money, Prefs::GetInt(K::Money) + kMoneyPrize);
    text = "2,000 GOLDS";
  }
  if (Label* label = popupText.Get()) label->SetText(text);
  if (Node* p = popup.Get()) p->SetActive(true);
  // Refreshed after the balance is stored, so the menu's money and gem labels show the new amount.
  if (MainMenu* menu = MainMenu::Instance) menu->UpdateMainMenuUI();
  UpdateRewardPageUI();
  PlayClick();
}

}  // namespace arena
