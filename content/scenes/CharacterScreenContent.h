#pragma once
// The character screen of the menu scene: the CharacterScreen component beside the menu
// controller, and the character page (a grid of all twelve, with the page's buy buttons)
// opened from the "CHARACTERS" button under the profile.
namespace arena {

class MainMenu;
class CharacterScreen;
class Node;
class Button;

// Adds the component to the menu's node (before the menu's buttons are bound to it).
CharacterScreen* AddCharacterScreen(MainMenu* menu);
// The button that opens the page (made once; build it where it sits in the drawing order,
// under the menu's pop-ups).
Button* CharacterPageButton(Node* canvas);
// The page, bound to its button; the page starts hidden.
Node* BuildCharacterPage(MainMenu* menu, Node* canvas);

}  // namespace arena
