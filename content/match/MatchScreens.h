#pragma once
// The screens of a gameplay scene around the match: the status banner, the pause button and
// panel, the offline result screens (level and survival), the online result screen, the
// black fade overlay and the avatar group, wired into the match controller. The hit-spark
// template lives here too. Tuning of these screens lives here, once.
//
// Online result screen (the controller's endGameUI): child 0 the dimmer, child 1 the frame;
// the card is child 1 / 0 / 0 / 0. Card children (indices are data):
//   0 / 1 / 2   win / loss / neutral badge
//   3           avatar picture; 3/0/0 the player name label
//   4           divider
//   5           mode title: 5/0/0 its label
//   6           place: 0 caption, 1 value
//   7           kills: 0 caption, 1 value
//   8, 9        decoration
//   10          money: 0 caption, 1/0 the box: 0 coin, 1 bonus marker, 2 money label
//   11          buttons: 0 home, 1 restart, 2 double money by video
//   12          rating: 0 caption, 1 value
//   13          rating change: 0 label
#include <string>

namespace arena {

class GameManager;
class Node;

class MatchScreens {
 public:
  static constexpr const char* kHitSpark = "HitSpark";
  static constexpr float kHitSparkSeconds = 0.45f;  // longest spark life; then it switches off

  // The hit-spark template (registered once).
  static void RegisterHitSpark();
  // Banner, pause, fade overlay and avatar group on the canvas "MatchCanvas".
  static Node* BuildCommon(GameManager& gm);
  // The level and survival result screens on "MatchCanvas".
  static void BuildOfflineResults(GameManager& gm);
  // The online result screen on "MatchCanvas".
  static Node* BuildOnlineResult(GameManager& gm);
};

}  // namespace arena
