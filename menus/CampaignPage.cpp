/*
 * Shows campaign progress and starts the chosen stage's duel. Progress lives in Prefs as a flag
 * for each cleared stage and chapter, while currentChapter and currentStage hold the selection and
 * are saved when the player changes it. Refresh rebuilds the whole page and wires the buttons; the
 * selection handlers then update the stage and call ShowStage, which decides what may be pressed.
 * ButtonFight turns the selection into a request for OfflineDuel.
 */
#include "menus/CampaignPage.h"

#include "menus/FighterCard.h"
#include "menus/OfflineDuel.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "save/HandleDatabase.h"
#include "save/PrefsKeys.h"
#include "settings/SoundManager.h"

namespace arena {
using namespace PageLayout;
namespace K = PrefsKeys;

namespace {
constexpr int kChapters = HandleDatabase::kChapterCount;
constexpr int kStages = HandleDatabase::kStageCount;

bool StageCleared(int ch, int s) { return Prefs::GetString(K::ChapterStageClear(ch, s)) == K::kFlagSet; }

void SetInteractable(Node* node, bool on) {
  if (Button* b = node ? node->GetComponent<Button>() : nullptr) b->SetInteractable(on);
}
}  // namespace

int CampaignPage::ClearedCount(int ch) {
  int n = 0;
  for (int s = 0; s < kStages; ++s) n += StageCleared(ch, s) ? 1 : 0;
  return n;
}

int CampaignPage::FirstUnclearedStage(int ch) {
  for (int s = 0; s < kStages; ++s)
    if (!StageCleared(ch, s)) return s;
  // A fully cleared chapter also gives 0, so it opens on its first stage.
  return 0;
}

void CampaignPage::Refresh() {
  Node* root = parent.Get();
  if (!root) return;
  FighterCard::ShowPlayer(At(root, {8}), At(root, {9}), Prefs::GetInt(K::CurrentCharacter));

  Node* chapters = listChapter.Get();
  for (int ch = 0; ch < kChapters; ++ch) {
    const bool cleared = ClearedCount(ch) == kStages;
    // The chapter flag is derived from the stage flags and stored before the second loop, which
    // reads it to unlock the following chapter. Swapping the loops would show a newly opened
    // chapter as locked until the next refresh.
    if (cleared) Prefs::SetString(K::ChapterClear(ch), K::kFlagSet);
    // Finishing chapter ch brightens the entry after it, so the last chapter has nothing to tint.
    if (ch + 1 < kChapters) SetTint(At(chapters, {ch + 1, 2}), cleared ? glm::vec4(1.0f) : kGrey);
  }

  int chapter = Prefs::GetInt(K::CurrentChapter);
  if (chapter < 0 || chapter >= kChapters) {
    Log::Warning("campaign: CurrentChapter holds " + std::to_string(chapter) + ", out of range; showing chapter 1");
    // Only the shown chapter falls back to the first; the stored value stays as it is until a
    // chapter is selected.
    chapter = 0;
  }
  currentChapter = chapter;
  // The stored stage is not read back: each refresh returns to the first uncleared stage and
  // overwrites it.
  currentStage = FirstUnclearedStage(currentChapter);
  Prefs::SetInt(K::CurrentStage, currentStage);

  // Listeners are replaced rather than added, so repeated refreshes do not make one press act
  // several times.
  if (Button* next = ButtonAt(root, {5})) next->onClick.ReplaceListeners([this] { ButtonNextStage(); });
  if (Button* previous = ButtonAt(root, {6})) previous->onClick.ReplaceListeners([this] { ButtonPreviosStage(); });
  if (Button* fight = ButtonAt(root, {12})) fight->onClick.ReplaceListeners([this] { ButtonFight(); });

  for (int ch = 0; ch < kChapters; ++ch) {
    Node* entry = At(chapters, {ch});
    if (!entry) continue;
    if (Button* b = entry->GetComponent<Button>()) {
      b->onClick.ReplaceListeners([this, ch] { ButtonSelectChapter(ch); });
      // The first chapter has no predecessor to check, so its button keeps the state it already
      // has.
      if (ch > 0) b->SetInteractable(Prefs::GetString(K::ChapterClear(ch - 1)) == K::kFlagSet);
    }
    const int n = ClearedCount(ch);
    if (auto* bar = At(entry, {2, 1}) ? At(entry, {2, 1})->GetComponent<RectTransform>() : nullptr) {
      // Seven cleared stages fill 0.7 of the bar and read "70%".
      bar->SetWidth(Lerp(0.0f, kBarWidth, n / 10.0f));
      bar->SetHeight(kBarHeight);
    }
    SetText(entry, {2, 2}, std::to_string(n * 10) + "%");
    if (n == kStages) Prefs::SetString(K::ChapterClear(ch), K::kFlagSet);
    SetActive(entry, {3}, n == kStages);
  }
  ShowHighlights();
  ShowStage();
  PlayClick();
}

void CampaignPage::ShowHighlights() {
  for (int ch = 0; ch < kChapters; ++ch) SetActive(listChapter.Get(), {ch, 0}, ch == currentChapter);
}

// Stage label, stepper buttons, stamp and the opponent card of the shown stage.
void CampaignPage::ShowStage() {
  Node* root = parent.Get();
  if (!root) return;
  const int s = currentStage;
  SetText(root, {4}, "STAGE " + std::to_string(s + 1));
  const bool cleared = StageCleared(currentChapter, s);
  // The player can step forward only past a cleared stage, so browsing ends at the first uncleared
  // one.
  SetInteractable(At(root, {5}), s < kStages - 1 && cleared);
  SetInteractable(At(root, {6}), s > 0);
  SetActive(root, {2}, cleared);
  const bool open = currentChapter == 0 || Prefs::GetString(K::ChapterClear(currentChapter - 1)) == K::kFlagSet;
  // A fight needs the previous chapter cleared, the previous stage cleared and a character that
  // OfflineDuel accepts. The first chapter and the first stage skip their own test, which also
  // keeps the indices from going to -1.
  SetInteractable(At(root, {12}), open && (s == 0 || StageCleared(currentChapter, s - 1)) &&
                                      OfflineDuel::CanFightWith(Prefs::GetInt(K::CurrentCharacter)));
  FighterCard::ShowOpponent(At(root, {10}), At(root, {11}), K::ChapterStageList(currentChapter, s), s);
}

void CampaignPage::ButtonSelectChapter(int id) {
  if (id < 0 || id >= kChapters) return;
  Prefs::SetInt(K::CurrentChapter, id);
  currentChapter = id;
  // Set after currentChapter and before ShowStage, which reads both to pick the opponent and the
  // button states.
  currentStage = FirstUnclearedStage(id);
  Prefs::SetInt(K::CurrentStage, currentStage);
  ShowStage();
  ShowHighlights();
  PlayClick();
}

void CampaignPage::ButtonNextStage() {
  // ShowStage disables this button on the last stage, so the wrap to 0 matters only for calls that
  // do not come from a press.
  currentStage = currentStage >= kStages - 1 ? 0 : currentStage + 1;
  Prefs::SetInt(K::CurrentStage, currentStage);
  ShowStage();
  PlayClick();
}

void CampaignPage::ButtonPreviosStage() {
  currentStage = currentStage <= 0 ? kStages - 1 : currentStage - 1;
  Prefs::SetInt(K::CurrentStage, currentStage);
  ShowStage();
  PlayClick();
}

void CampaignPage::ButtonFight() {
  const HandleDatabase* db = HandleDatabase::Instance;
  if (!db) return;
  // The chapter and stage name the opponent list, and the stage then picks the entry within it for
  // both id and level.
  const std::string name = K::ChapterStageList(currentChapter, currentStage);
  OfflineDuel::Request r;
  r.kind = OfflineDuel::Kind::Campaign;
  r.chapter = currentChapter;
  r.stage = currentStage;
  r.idCharacter = Prefs::GetInt(K::CurrentCharacter);
  r.idEnemy = db->ReturnIDCharacterEnemy(name, currentStage);
  r.levelEnemy = db->ReturnLevelEnemy(name, currentStage);
  // The skill is computed from levelEnemy, so the level has to be filled in first.
  r.skill = OfflineDuel::SkillForLevel(r.levelEnemy);
  PlayClick();
  OfflineDuel::Begin(r);
}

}  // namespace arena
