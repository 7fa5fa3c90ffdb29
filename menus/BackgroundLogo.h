#pragma once
// The splash screen: the background goes from white to black in a quarter of a second,
// then the background and the logo rise together to full brightness at 1.75 s, and the
// main menu opens after 3.5 s, whatever the frame rate.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Image;

class BackgroundLogo : public Component {
 public:
  Ref<Image> background;
  Ref<Image> logo;  // white, with the computed opacity (and that of the logo's subtree)
  float time = 0;
  float color = 1;  // grey level of the background

  static constexpr float kWhiteToBlack = 0.25f;
  static constexpr float kRise = 1.5f;
  static constexpr float kMenuAfter = 3.5f;

 protected:
  void OnUpdate() override;

 private:
  bool loading_ = false;
};

}  // namespace arena
