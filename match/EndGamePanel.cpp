#include "match/EndGamePanel.h"

#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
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

void EndGamePanel::OnDestroy() {
  UnregisterInstance();
}

void EndGamePanel::OnStart() { Pay(); }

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
  Prefs::SetInt(PrefsKeys::MoneyResult, money);
  Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) + Prefs::GetInt(PrefsKeys::MoneyResult));
  const bool offline = gm && gm->statusNetwork == GameManager::StatusNetwork::Offline;
  switch (statusEndGame) {
    case StatusEndGame::Win:
      if (offline && gm->typeOffline != GameManager::TypeOffline::Survival)
        Prefs::SetInt(PrefsKeys::Level, Prefs::GetInt(PrefsKeys::Level) + 1);
      Write(statusEndGameText, "WIN!");
      break;
    case StatusEndGame::Draw:
      Write(statusEndGameText, "DRAW!");
      break;
    case StatusEndGame::Lose:
      Write(statusEndGameText, "LOSE!");
      break;
    case StatusEndGame::Survival:
      if (offline) {
        Write(timeText, GameManager::FormatClock(gm->timePlayingGameOffline));
        Write(zombieText, ThreeDigits(gm->zombieKilled));
        Write(bossText, ThreeDigits(gm->bossKilled));
      }
      break;
    case StatusEndGame::BattleRoyale:
      break;
  }
}

void EndGamePanel::WatchAdsX3Money() {
  if (tripled_) return;
  tripled_ = true;
  if (Button* b = TripleButton()) b->SetInteractable(false);
  Write(moneyText, MoneyLine(3 * money));
  Prefs::SetInt(PrefsKeys::Money, Prefs::GetInt(PrefsKeys::Money) + 2 * Prefs::GetInt(PrefsKeys::MoneyResult));
}

}  // namespace arena
