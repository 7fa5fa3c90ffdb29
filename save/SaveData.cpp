/*
 * Fills a new save with its starting values and keeps the flags that record this. SeedMainMenu
 * clears the scores and hands over to SeedFirstRun, where each of three blocks tests its own flag,
 * writes its values and then sets the flag. One rating table serves both the lookup and the values
 * written to the store.
 */
#include "save/SaveData.h"

#include <array>
#include <cstdio>

#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"

namespace arena {
namespace {
// The row index is the character id, so rows must keep their order; a row left out would read as
// zeros.
constexpr std::array<BaseRatings, SaveData::kCharacterCount> kBaseRatings = {{
    {8, 8, 8},
    {12, 6, 6},
    {7, 7, 10},
    {5, 13, 6},
    {7, 5, 12},
    {13, 6, 5},
    {8, 11, 5},
    {9, 5, 10},
    {6, 5, 13},
    {5, 12, 7},
    {11, 5, 8},
    {9, 10, 5},
}};

std::string Padded(int value, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
  return buffer;
}
}  // namespace

// at() throws std::out_of_range for an id outside 0-11; a negative id turns into a huge index and
// throws too.
const BaseRatings& SaveData::BaseRatingsOf(int characterId) {
  return kBaseRatings.at(static_cast<size_t>(characterId));
}

void SaveData::WriteBaseRatings() {
  for (int c = 0; c < kCharacterCount; ++c) {
    Prefs::SetInt(PrefsKeys::CharacterWeapon(c), kBaseRatings[static_cast<size_t>(c)].weapon);
    Prefs::SetInt(PrefsKeys::CharacterJump(c), kBaseRatings[static_cast<size_t>(c)].jump);
    Prefs::SetInt(PrefsKeys::CharacterSpeed(c), kBaseRatings[static_cast<size_t>(c)].speed);
  }
}

void SaveData::SeedMainMenu() {
  Prefs::SetInt(PrefsKeys::Score1, 0);
  Prefs::SetInt(PrefsKeys::Score2, 0);
  SeedFirstRun();
}

void SaveData::SeedFirstRun() {
  // Tests for empty, not for "OK", so any stored text counts as already seeded.
  if (Prefs::GetString(PrefsKeys::FirstElo).empty()) {
    Prefs::SetString(PrefsKeys::TypeGame, "BattleRoyale");
    Prefs::SetInt(PrefsKeys::Elo, 1000);
    Prefs::SetInt(PrefsKeys::IDTypeGame, 0);
    WriteBaseRatings();
    SetFlag(PrefsKeys::FirstElo);
  }
  if (Prefs::GetString(PrefsKeys::FirstMoney).empty()) {
    Prefs::SetInt(PrefsKeys::Money, 7500);
    SetFlag(PrefsKeys::FirstMoney);
  }
  if (Prefs::GetString(PrefsKeys::FirstGem).empty()) {
    Prefs::SetInt(PrefsKeys::Gem, 50);
    SetFlag(PrefsKeys::FirstGem);
  }
  SetFlag(PrefsKeys::CharacterIsOwned(0));
}

bool SaveData::IsFlagSet(const std::string& key) { return Prefs::GetString(key) == PrefsKeys::kFlagSet; }
void SaveData::SetFlag(const std::string& key) { Prefs::SetString(key, PrefsKeys::kFlagSet); }

std::string TwoDigits(int value) { return Padded(value, 2); }
std::string ThreeDigits(int value) { return Padded(value, 3); }

}  // namespace arena
