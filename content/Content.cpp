/*
 * Registers the fighter templates, then the player information template, then the game scenes, in
 * that order.
 */
#include "content/Content.h"

#include "content/fighters/FighterTemplates.h"
#include "content/scenes/Scenes.h"
#include "network/InformationPlayer.h"

namespace arena {

void RegisterContent() {
  FighterTemplates::Register();
  InformationPlayer::RegisterTemplate();
  RegisterGameScenes();
}

}  // namespace arena
