#pragma once
// The game database object of the main menu, with the stat tables the designers tuned.
namespace arena {

class HandleDatabase;

// Creates the "HandleDatabase" node of the menu scene.
HandleDatabase* BuildGameDatabase();

}  // namespace arena
