/*
 * Shows the league ladder at the saved round and starts the duel for it. Refresh loads
 * CurrentRound into currentRound, and the bar, the ladder entries, the opponent card and the fight
 * button all follow from that number. ButtonFight uses the same field, so Refresh has to run
 * before a fight can match what is on show.
 */
#include "menus/LeaguePage.h"

#include <algorithm>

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

void LeaguePage::Refresh() {
  Node* root = parent.Get();
  const HandleDatabase* db = HandleDatabase::Instance;
  if (!root || !db) return;
  FighterCard::ShowPlayer(At(root, {8}), At(root, {9}), Prefs::GetInt(K::CurrentCharacter));

  currentRound = Prefs::GetInt(K::CurrentRound);
  // A stored -1 is replaced by round 0 and saved. Other values out of range are only logged and
  // shown as the first round, leaving the saved value alone. kLeagueCount itself is valid and
  // means the ladder is beaten.
  if (currentRound == -1) {
    currentRound = 0;
    Prefs::SetInt(K::CurrentRound, 0);
  } else if (currentRound < 0 || currentRound > HandleDatabase::kLeagueCount) {
    Log::Warning("league: CurrentRound holds " + std::to_string(currentRound) + ", out of range; showing round 1");
    currentRound = 0;
  }
  if (auto* bar = At(root, {2, 0}) ? At(root, {2, 0})->GetComponent<RectTransform>() : nullptr) {
    // Round 3 gives 3 / 6.0 = 0.5, half the bar. The float divisor matters, since whole-number
    // division would give 0 until round 6.
    bar->SetWidth(Lerp(0.0f, kBarWidth, currentRound / 6.0f));
    bar->SetHeight(kBarHeight);
  }

  Node* ladder = listEnemy.Get();
  for (int i = 0; i < HandleDatabase::kLeagueCount; ++i) {
    Node* entry = At(ladder, {i});
    if (!entry) continue;
    // Each round has its own list, and the opponent of round i is looked up under id i in it.
    const int character = db->ReturnIDCharacterEnemy(K::LeagueList(i), i);
    SetActive(entry, {0}, i == currentRound);
    Node* picture = At(entry, {2});
    SetPortrait(picture, character);
    // The current opponent has full colour, beaten ones are grey, and later ones are black shapes
    // whose titles stay hidden below.
    SetTint(picture, i == currentRound ? glm::vec4(1.0f) : i < currentRound ? kGrey : glm::vec4(0, 0, 0, 1));
    if (i > currentRound) {
      SetText(picture, {0, 0}, "???????");
      SetActive(entry, {3}, false);
    } else {
      SetText(picture, {0, 0}, "CHARACTER #" + std::to_string(character + 1));
      SetActive(entry, {3}, i < currentRound);
    }
  }
  // Once the ladder is beaten the last opponent stays on show.
  const int shown = std::min(currentRound, HandleDatabase::kLeagueCount - 1);
  FighterCard::ShowOpponent(At(root, {10}), At(root, {11}), K::LeagueList(shown), shown);
  if (Button* fight = ButtonAt(root, {12})) {
    // Refresh can run many times, so the listener is replaced; adding one each time would start
    // several fights from one press.
    fight->onClick.ReplaceListeners([this] { ButtonFight(); });
    fight->SetInteractable(currentRound < HandleDatabase::kLeagueCount &&
                           OfflineDuel::CanFightWith(Prefs::GetInt(K::CurrentCharacter)));
  }
  PlayClick();
}

void LeaguePage::ButtonFight() {
  const HandleDatabase* db = HandleDatabase::Instance;
  // Once the ladder is beaten currentRound equals kLeagueCount, which has no opponent to fight.
  if (!db || currentRound < 0 || currentRound >= HandleDatabase::kLeagueCount) return;
  const std::string name = K::LeagueList(currentRound);
  OfflineDuel::Request r;
  r.kind = OfflineDuel::Kind::League;
  r.round = currentRound;
  r.idCharacter = Prefs::GetInt(K::CurrentCharacter);
  r.idEnemy = db->ReturnIDCharacterEnemy(name, currentRound);
  r.levelEnemy = db->ReturnLevelEnemy(name, currentRound);
  // Derived from the level just read, so levelEnemy must be filled in first.
  r.skill = OfflineDuel::SkillForLevel(r.levelEnemy);
  PlayClick();
  OfflineDuel::Begin(r);
}

}  // namespace arena
