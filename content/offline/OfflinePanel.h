#pragma once
// The offline interface panel (the match controller's offlineUI), top left of the screen.
// Children (indices are data; the map builder binds the counter labels by these paths):
//   0 the match clock
//   1 Level header: 0/0 the level number (0/1 the caption)
//   2 Survival header
//   3 KillAll: 0 title, 1 bosses, 2 zombies
//   4 Rescue: 0 title, 1 captives, 2 the hint shown when the first captive is free
//   5 Protect: 0-4 one marker per generator (0 icon, 1 name, 2 bar with its fill as child 0),
//     5 title, 6 bosses, 7 zombies
//   6 Destroy: 0 title, 1 portals
//   7 Survival: 0 title, 1 bosses, 2 zombies
// A counter group: child 0 the current row, child 1 the maximum row; in each row child 0
// is the caption and child 1 the number label.
namespace arena {

class Node;

class OfflinePanel {
 public:
  // A screen canvas "OfflineCanvas" holding the panel "OfflinePanel"; returns the panel.
  static Node* Build();
};

}  // namespace arena
