#include "content/Content.h"

#include "content/fighters/FighterTemplates.h"
#include "content/scenes/Scenes.h"
#if ARENA_HAVE_ONLINE_WORLD
#include "network/InformationPlayer.h"
#endif

namespace arena {

void RegisterContent() {
  FighterTemplates::Register();
#if ARENA_HAVE_ONLINE_WORLD
  InformationPlayer::RegisterTemplate();
#endif
  RegisterGameScenes();
}

}  // namespace arena
