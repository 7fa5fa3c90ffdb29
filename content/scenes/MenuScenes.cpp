// "Splash" and "MainMenu".
#include "content/scenes/Scenes.h"
#include "platform/core/Node.h"

namespace arena {

void BuildSplashScene() { Node::Create("Splash"); }
void BuildMainMenuScene() { Node::Create("MainMenu"); }

}  // namespace arena
