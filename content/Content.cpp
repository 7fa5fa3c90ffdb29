#include "content/Content.h"

#include "content/scenes/Scenes.h"

namespace arena {

void RegisterContent() { RegisterGameScenes(); }

}  // namespace arena
