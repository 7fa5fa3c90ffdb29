#pragma once
// The match interfaces of the four online modes on the canvas "OnlineHud", wired into the
// match controller (soloUI, deathmatchUI, battleRoyaleUI, ioUI; the controller shows the one
// of the stored mode), the list where kill notices appear and the kill-notice template.
//
// Child layouts (indices are data the fighter and the controller rely on):
//   Solo          1 / 2  the local / the opponent's kill row: 0 caption, 1 five pips (each
//                        pip's child 0 is its fill); 4 / 5 the local / the opponent's avatar
//                        picture (child 0 / 0 its name label); 0 title, 3 "VS"
//   Deathmatch    0      the clock: 0 icon, 1 label
//                 1 / 2  team 0 / team 1: 0 caption, 1 roster (four slots, each slot's child
//                        0 its marker), 2 score label
//   Battle Royale and IO
//                 0      fighters alive: 0 icon, 1 label
//                 1      the local kills: 0 icon, 1 label
//                 2      the local rank: 0 caption, 1 label
//                 5      the map zoom: 0 caption, 1 label ("X1" .. "X5")
// Kill notice (template kNoticeTemplate): 0 team-0 mark, 1 team-1 mark, 2 neutral mark,
//   3 the fallen fighter's name, 4 "DOWN", 5 the local player's kill mark, 6 the bot tag.
namespace arena {

class GameManager;
class Node;

class OnlineHud {
 public:
  static constexpr const char* kNoticeTemplate = "KillNotice";
  static constexpr float kNoticeHeight = 64.0f;
  static constexpr float kNoticeGap = 8.0f;

  // Registers the kill-notice template (once).
  static void RegisterNoticeTemplate();
  // Builds the four interfaces, the notice list and the template, and hands them to gm.
  static Node* Build(GameManager& gm);
};

}  // namespace arena
