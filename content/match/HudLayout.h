#pragma once
// Where the match's corner pieces sit, in interface units of the 1920x1080 reference,
// from the top-right corner of the screen's safe area: the mini-map (a camera's view),
// the frame round it, and the pause button left of it. Shared by the fighter's mini-map
// camera and the match screens so that they never run into each other.
#include <glm/glm.hpp>

namespace arena::HudLayout {

inline constexpr glm::vec2 kMiniMapOffset{-38, 32};  // its top-right corner from the screen's
inline constexpr glm::vec2 kMiniMapSize{346, 346};
inline constexpr float kMiniMapFrame = 4;  // the frame's width round it
inline constexpr glm::vec2 kPauseOffset{-430, 40};
inline constexpr glm::vec2 kPauseSize{120, 120};

}  // namespace arena::HudLayout
