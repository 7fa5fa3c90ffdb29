#pragma once
// The modes a match is played in and the rules that differ between them, in one table that
// the match controller, the fighter, the bot brain, the online state machine and the result
// card read. The stored choice is text ("TypeGame": "Solo Mode", "Deathmatch Mode",
// "Battle Royale Mode", "IO Mode"; "OfflineMode": "Level", "Survival"); it is parsed once,
// into the match controller, when a match starts.
#include <string>

namespace arena {

enum class OnlineMode { None, Solo, Deathmatch, BattleRoyale, IO };
enum class OfflineMode { None, Level, Survival };

struct OnlineModeRules {
  OnlineMode mode = OnlineMode::None;
  const char* name = "";   // the stored "TypeGame" text (also part of the matchmaking key)
  const char* title = "";  // the result card's title
  int roomSize = 0;        // players a room of this mode seats (0: not an online mode)
  // Participants carry a side (idPlayer 0 or 1) rather than a unique number; the dead
  // revive at their spawn point.
  bool sides = false;
  bool teamScore = false;     // each kill scores a point for the killer's side
  bool duelBoard = false;     // the main interface shows both duellists' avatars and kill pips
  bool quickStrikes = false;  // bots strike within a short delay of reaching their target
  // The place a fighter finishes in when it dies: none, one more than the fighters still
  // standing, or its rank by kills.
  enum class Placing { None, Survivors, KillRank };
  Placing placing = Placing::None;
};

// Unknown text (and "") gives None.
OnlineMode ParseOnlineMode(const std::string& typeGame);
OfflineMode ParseOfflineMode(const std::string& offlineMode);
const OnlineModeRules& RulesOf(OnlineMode mode);
inline const char* NameOf(OnlineMode mode) { return RulesOf(mode).name; }
// The four online modes in the order the table lists them.
inline constexpr OnlineMode kOnlineModes[] = {OnlineMode::Solo, OnlineMode::Deathmatch, OnlineMode::BattleRoyale,
                                              OnlineMode::IO};

}  // namespace arena
