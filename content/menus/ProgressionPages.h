#pragma once
// The campaign, league, training and reward pages of the main menu, on a canvas of their
// own ("Pages"), and the row of buttons on the menu's canvas that opens them.
namespace arena {

class MainMenu;
class Node;

void BuildProgressionPages(MainMenu* menu, Node* menuCanvas);

}  // namespace arena
