/*
 * Builds the numbered preference keys by plain concatenation, without touching the store itself. A
 * read and a write meet only when they use the same builder with the same arguments, since a
 * differing text is another key. The stage and league list names made here can serve as the list
 * part of the stored-enemy keys, which then begin with their list's name.
 */
#include "save/PrefsKeys.h"

namespace arena::PrefsKeys {
namespace {
std::string Num(int v) { return std::to_string(v); }
}  // namespace

std::string CharacterIsOwned(int c) { return "CharacterIsOwned" + Num(c); }
std::string CharacterIsMustBuy(int c) { return "CharacterIsMustBuy" + Num(c); }
std::string TimeIDTry(int c) { return "TimeIDTry" + Num(c); }
std::string CharacterWeapon(int c) { return "Character" + Num(c) + "Weapon"; }
std::string CharacterJump(int c) { return "Character" + Num(c) + "Jump"; }
std::string CharacterSpeed(int c) { return "Character" + Num(c) + "Speed"; }
std::string CharacterLevelWeapon(int c) { return "Character" + Num(c) + "LevelWeapon"; }
std::string CharacterLevelJump(int c) { return "Character" + Num(c) + "LevelJump"; }
std::string CharacterLevelSpeed(int c) { return "Character" + Num(c) + "LevelSpeed"; }

// The field goes in unchecked straight after the number: (3, "HP") gives "Character3HP".
std::string CharacterRecord(int c, const std::string& field) { return "Character" + Num(c) + field; }
// (3, "Rune", 2, "Level") gives "Character3Rune2Level"; the slot kind is what keeps the two
// numbers apart.
std::string CharacterSlot(int c, const std::string& slotKind, int k, const std::string& suffix) {
  return "Character" + Num(c) + slotKind + Num(k) + suffix;
}
// With ChapterStageList(2, 7) as the list, enemy 1 and "HP" give "Chapter2Stage7Enemy1HP".
std::string StoredEnemy(const std::string& list, int n, const std::string& field) {
  return list + "Enemy" + Num(n) + field;
}
std::string StoredEnemySlot(const std::string& list, int n, const std::string& slotKind, int k,
                            const std::string& suffix) {
  return list + "Enemy" + Num(n) + slotKind + Num(k) + suffix;
}
std::string ChapterStageList(int ch, int s) { return "Chapter" + Num(ch) + "Stage" + Num(s); }
std::string LeagueList(int i) { return "League" + Num(i); }
std::string Reward(int r) { return "Reward" + Num(r); }
// Extends the list name, so a change to ChapterStageList also moves the clear flags.
std::string ChapterStageClear(int ch, int s) { return ChapterStageList(ch, s) + "Clear"; }
std::string ChapterClear(int ch) { return "Chapter" + Num(ch) + "Clear"; }
std::string CharacterRoundOfLeagueClear(int c, int r) {
  return "Character" + Num(c) + "RoundOfLeague" + Num(r) + "Clear";
}
std::string CurrentControl(const std::string& control, const std::string& axis) { return "Current" + control + axis; }
std::string DefaultControl(const std::string& control, const std::string& axis) { return "Default" + control + axis; }

}  // namespace arena::PrefsKeys
