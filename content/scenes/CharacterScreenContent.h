#pragma once
// The character screen of the menu scene: the CharacterScreen component beside the menu
// controller, and the character page (a grid of all twelve, with the page's buy buttons)
// opened from the "CHARACTERS" button under the profile.
namespace arena {

class MainMenu;
class CharacterScreen;
class Node;

// Adds the component to the menu's node (before the menu's buttons are bound to it).
CharacterScreen* AddCharacterScreen(MainMenu* menu);
// The page and the button that opens it; the page starts hidden.
Node* BuildCharacterPage(MainMenu* menu, Node* canvas);

}  // namespace arena
