#include "content/Content.h"

#include "content/fighters/FighterTemplates.h"
#include "content/scenes/Scenes.h"

namespace arena {

void RegisterContent() {
  FighterTemplates::Register();
  RegisterGameScenes();
}

}  // namespace arena
