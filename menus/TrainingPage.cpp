/*
 * Keeps the page's three choices, the stored preferences and the highlights in step. Each
 * selection handler writes its preference first, then redraws what depends on it, and Refresh runs
 * the same handlers with 0 to reset the page. ButtonFight gathers the choices into one request,
 * taking arena and opponent from the members and character and difficulty from the preferences.
 */
#include "menus/TrainingPage.h"

#include "menus/FighterCard.h"
#include "menus/OfflineDuel.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "save/PrefsKeys.h"
#include "settings/SoundManager.h"

namespace arena {
using namespace PageLayout;
namespace K = PrefsKeys;

void TrainingPage::Refresh() {
  Prefs::SetInt(K::CurrentMap, 0);
  idStage = Prefs::GetInt(K::CurrentMap);
  ButtonSelectLevelAI(0);
  ShowStage();
  FighterCard::ShowPortrait(At(parent.Get(), {8}), Prefs::GetInt(K::CurrentCharacter));
  // An entry's position in the list serves as the opponent's character id, here and in
  // ButtonSelectEnemy.
  if (Node* list = listEnemy.Get())
    for (int i = 0; i < list->ChildCount(); ++i) SetPortrait(At(list, {i, 1}), i);
  ButtonSelectEnemy(0);
  if (Button* fight = ButtonAt(parent.Get(), {13})) {
    // Refresh runs on every activation; replacing the listeners keeps one click from starting
    // several fights.
    fight->onClick.ReplaceListeners([this] { ButtonFight(); });
    fight->SetInteractable(OfflineDuel::CanFightWith(Prefs::GetInt(K::CurrentCharacter)));
  }
  PlayClick();
}

void TrainingPage::ButtonFight() {
  OfflineDuel::Request r;
  r.kind = OfflineDuel::Kind::Training;
  r.idCharacter = Prefs::GetInt(K::CurrentCharacter);
  r.idEnemy = idEnemy;
  r.skill = OfflineDuel::SkillForDifficulty(Prefs::GetInt(K::LevelAI));
  r.arena = idStage;
  PlayClick();
  OfflineDuel::Begin(r);
}

void TrainingPage::ShowStage() {
  Node* block = At(parent.Get(), {12});
  Image* picture = At(block, {0}) ? At(block, {0})->GetComponent<Image>() : nullptr;
  // An index without a picture leaves the old picture in place, while the label below is still
  // written.
  if (picture && idStage >= 0 && idStage < static_cast<int>(listStageSprite.size()))
    picture->SetTexture(listStageSprite[static_cast<size_t>(idStage)]);
  SetText(block, {2}, "STAGE #" + std::to_string(idStage + 1));
}

void TrainingPage::ButtonSelectStage() {
  ++idStage;
  // Wraps after the last picture: with 3 pictures, 2 becomes 3 and then 0. An empty list stays at
  // 0.
  if (idStage >= static_cast<int>(listStageSprite.size())) idStage = 0;
  Prefs::SetInt(K::CurrentMap, idStage);
  ShowStage();
  PlayClick();
}

void TrainingPage::ButtonSelectEnemy(int value) {
  Prefs::SetInt(K::IDEnemyTraining, value);
  idEnemy = value;
  FighterCard::ShowPortrait(At(parent.Get(), {10}), value);
  if (Node* list = listEnemy.Get())
    for (int i = 0; i < list->ChildCount(); ++i) SetActive(list, {i, 0}, i == value);
  PlayClick();
}

void TrainingPage::ButtonSelectLevelAI(int id) {
  Prefs::SetInt(K::LevelAI, id);
  for (size_t i = 0; i < listButtonLevel.size(); ++i)
    if (Button* b = listButtonLevel[i].Get()) SetActive(b->GetNode(), {0}, static_cast<int>(i) == id);
  PlayClick();
}

}  // namespace arena
