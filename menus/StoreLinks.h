#pragma once
// Web pages the menus open: the game's own store page and the pages of the promoted games
// (ids 0-32). Only these addresses are ever opened, and only from a player's click.
#include <array>
#include <string>

namespace arena::StoreLinks {

inline constexpr int kPromotedGameCount = 33;
const std::string& OwnStorePage();
// The page of promoted game id; id must be 0-32.
const std::string& PromotedGame(int id);
// Lets the application open exactly these addresses.
void AllowAll();

}  // namespace arena::StoreLinks
