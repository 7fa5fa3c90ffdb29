/*
 * Pays out a finished match and fills its result screen. OnStart runs Pay, which takes the money
 * from the GameManager, stores it, then chooses the title, stars and buttons by statusEndGame, so
 * that status must be set before the panel starts. CentreFooter then spaces the buttons left
 * showing. WatchAdsX3Money builds on the amount Pay stored, so it has to come later, and the flags
 * paid_ and tripled_ keep either payout from running twice.
 */
#include "match/EndGamePanel.h"

#include <algorithm>
#include <vector>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"

namespace arena {

namespace {
void Write(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}
std::string MoneyLine(int amount) { return "MONEY: +" + std::to_string(amount) + "$"; }
}  // namespace

void EndGamePanel::OnCreate() { RegisterInstance(); }

void EndGamePanel::OnDestroy() { UnregisterInstance(); }

void EndGamePanel::OnStart() { Pay(); }

// Reaches the button through its label's parent. The result is null when the label, its parent or
// the Button is missing, so callers test it.
Button* EndGamePanel::TripleButton() const {
  Label* extra = extraMoneyText.Get();
  Node* parent = extra ? extra->GetNode()->Parent() : nullptr;
  return parent ? parent->GetComponent<Button>() : nullptr;
}

void EndGamePanel::OnUpdate() {
  if (Button* b = TripleButton()) b->SetInteractable(!tripled_ && SaveData::IsFlagSet(PrefsKeys::RequestRewardAds));
}

void EndGamePanel::Pay() {
  if (paid_) return;
  paid_ = true;
  GameManager* gm = GameManager::Instance;
  money = gm ? gm->money : 0;
  Write(moneyText, MoneyLine(money));
  Write(extraMoneyText, "+" + std::to_string(3 * money) + "$");
  // Tripling nothing is no offer: a match that earned no money shows no video button.
  if (Button* b = TripleButton()) b->GetNode()->SetActive(money > 0);
  Prefs::SetInt(PrefsKeys::MoneyResult, money);
  Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) + Prefs::GetInt(PrefsKeys::MoneyResult));
  // False without a GameManager too, which is what lets the cases below use gm without a null test
  // of their own.
  const bool offline = gm && gm->statusNetwork == GameManager::StatusNetwork::Offline;
  switch (statusEndGame) {
    case StatusEndGame::Win:
      if (offline && gm->typeOffline != GameManager::TypeOffline::Survival)
        Prefs::SetInt(PrefsKeys::Level, Prefs::GetInt(PrefsKeys::Level) + 1);
      Write(statusEndGameText, "WIN!");
      ShowWayOn(true);
      // With no fighter to measure, 1 of 1 health stands in and the win earns three stars.
      if (Player* p = gm ? gm->mainPlayer.Get() : nullptr)
        LightStars(StarsFor(true, p->hp, p->maxHP));
      else
        LightStars(StarsFor(true, 1, 1));
      break;
    case StatusEndGame::Draw: Write(statusEndGameText, "DRAW!"); break;
    case StatusEndGame::Lose:
      Write(statusEndGameText, "LOSE!");
      ShowWayOn(false);
      LightStars(0);
      break;
    case StatusEndGame::Survival:
      ShowWayOn(false);
      if (offline) {
        // A shorter run leaves the record alone: with 80 s stored, a run of 75.9 s still writes
        // 80.
        const float best = std::max(Prefs::GetFloat(PrefsKeys::BestSurvivalTime), gm->timePlayingGameOffline);
        Prefs::SetFloat(PrefsKeys::BestSurvivalTime, best);
        Write(bestTimeText, GameManager::FormatClock(best));
        Write(timeText, GameManager::FormatClock(gm->timePlayingGameOffline));
        Write(zombieText, ThreeDigits(gm->zombieKilled));
        Write(bossText, ThreeDigits(gm->bossKilled));
      }
      break;
    case StatusEndGame::BattleRoyale: break;
  }
  // Comes last because it counts the buttons that the steps above have switched on or off.
  CentreFooter();
}

void EndGamePanel::CentreFooter() {
  if (footerStep <= 0) return;
  Button* triple = TripleButton();
  std::vector<RectTransform*> shown;
  for (Node* n : {triple ? triple->GetNode() : nullptr, homeButton.Get(), retryButton.Get(), nextButton.Get()})
    if (n && n->ActiveSelf())
      if (RectTransform* rect = n->GetComponent<RectTransform>()) shown.push_back(rect);
  // With a step of 200, three buttons start at -200 and two at -100. The empty case is tested
  // first because size() is unsigned and 0 - 1 would wrap to a huge number.
  const float first = -0.5f * footerStep * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
  for (size_t i = 0; i < shown.size(); ++i)
    shown[i]->SetAnchoredPosition({first + footerStep * static_cast<float>(i), shown[i]->AnchoredPosition().y});
}

int EndGamePanel::StarsFor(bool win, float hp, float maxHP) {
  if (!win) return 0;
  // A maximum of zero counts as full health and avoids the division.
  const float kept = maxHP > 0 ? hp / maxHP : 1.0f;
  return kept > 2.0f / 3.0f ? 3 : kept > 1.0f / 3.0f ? 2 : 1;
}

void EndGamePanel::ShowWayOn(bool win) {
  if (Node* n = nextButton.Get()) n->SetActive(win);
  if (Node* n = retryButton.Get()) n->SetActive(!win);
}

void EndGamePanel::LightStars(int earned) {
  Node* row = stars.Get();
  if (!row) return;
  static constexpr glm::vec4 kLit{1.0f, 0.8f, 0.2f, 1.0f}, kDark{0.25f, 0.27f, 0.33f, 1.0f};
  for (int i = 0; i < row->ChildCount(); ++i)
    if (Image* star = row->GetChild(i)->GetComponent<Image>()) star->SetColor(i < earned ? kLit : kDark);
}

void EndGamePanel::WatchAdsX3Money() {
  if (tripled_) return;
  tripled_ = true;
  if (Button* b = TripleButton()) b->SetInteractable(false);
  Write(moneyText, MoneyLine(3 * money));
  // Pay has already added the first third: for 120 earned, this adds 240, making 360.
  Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) + 2 * Prefs::GetInt(PrefsKeys::MoneyResult));
}

}  // namespace arena
