#pragma once
// The fighter card shared by the campaign and league pages, and the small child-path
// helpers of the progression pages (their layouts are addressed by child index).
//
// Portrait block: child 2 is the portrait picture, whose child 0, child 0 is the title.
// Info block: child 2, child 0, child 0 = level label; child 2, child 1, child 0 = combat
// power label; child 3, child 0, child 1 and child 3, child 1, child 1 = the four equipment
// and the four rune slots. Slot k: child 0 unlocked frame, child 1 lock, child 2 item,
// whose child 0 is the rank badge and child 0, child 1 the item level label.
#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

namespace arena {

class Node;
class Label;
class Button;

namespace PageLayout {
// The node at a path of child indices below node (nullptr when any step is missing).
Node* At(Node* node, std::initializer_list<int> path);
Label* LabelAt(Node* node, std::initializer_list<int> path = {});
Button* ButtonAt(Node* node, std::initializer_list<int> path = {});
void SetText(Node* node, std::initializer_list<int> path, const std::string& text);
void SetActive(Node* node, std::initializer_list<int> path, bool active);
// Sets the picture of an image to the portrait of a character (from the main menu).
void SetPortrait(Node* picture, int idCharacter);
void SetTint(Node* image, const glm::vec4& color);
// Linear interpolation a..b by t clamped to 0-1.
float Lerp(float a, float b, float t);
inline const glm::vec4 kGrey{100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f};
}  // namespace PageLayout

namespace FighterCard {
// Portrait and title of character x in a portrait block.
void ShowPortrait(Node* portraitBlock, int idCharacter);
// The player's selected character with its record and slots.
void ShowPlayer(Node* portraitBlock, Node* infoBlock, int idCharacter);
// A stored opponent (list name and id).
void ShowOpponent(Node* portraitBlock, Node* infoBlock, const std::string& name, int idEnemy);
}  // namespace FighterCard

}  // namespace arena
