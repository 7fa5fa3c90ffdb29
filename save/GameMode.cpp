/*
 * Keeps the rules of each online mode in one table and turns mode names into enum values. Parsing
 * and lookup both scan that table, so a new online mode needs a row here.
 */
#include "save/GameMode.h"

namespace arena {
namespace {
using Placing = OnlineModeRules::Placing;

// mode, name, title, room size, sides, team score, duel board, quick strikes, placing
const OnlineModeRules kRules[] = {
    {OnlineMode::None, "", "", 0, false, false, false, false, Placing::None},
    {OnlineMode::Solo, "Solo Mode", "SOLO MODE", 2, true, false, true, true, Placing::None},
    {OnlineMode::Deathmatch, "Deathmatch Mode", "DEATHMATCH", 8, true, true, false, true, Placing::None},
    {OnlineMode::BattleRoyale, "Battle Royale Mode", "BATTLE ROYALE", 7, false, false, false, false,
     Placing::Survivors},
    {OnlineMode::IO, "IO Mode", "IO MODE", 8, false, false, false, false, Placing::KillRank},
};
}  // namespace

// Matches the name column exactly, including case: "Solo Mode" gives Solo, while the title "SOLO
// MODE" gives None.
OnlineMode ParseOnlineMode(const std::string& typeGame) {
  for (const OnlineModeRules& r : kRules)
    if (r.mode != OnlineMode::None && typeGame == r.name) return r.mode;
  return OnlineMode::None;
}

OfflineMode ParseOfflineMode(const std::string& offlineMode) {
  if (offlineMode == "Level") return OfflineMode::Level;
  if (offlineMode == "Survival") return OfflineMode::Survival;
  return OfflineMode::None;
}

const OnlineModeRules& RulesOf(OnlineMode mode) {
  for (const OnlineModeRules& r : kRules)
    if (r.mode == mode) return r;
  // A mode without a row gets the first one, so the None row must stay at the top.
  return kRules[0];
}

}  // namespace arena
