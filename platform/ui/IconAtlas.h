#pragma once
// A small atlas of interface icons drawn procedurally at start-up (no asset files): white
// shapes with light shading in grey, so an image's colour tints them. Each icon fills a
// square cell of kCell texels; RoundedRect fills its whole cell and is meant to be drawn
// sliced (its corners keep their size while the rect stretches: Image::Type::Sliced).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

class IconAtlas {
 public:
  enum class Icon : uint8_t {
    None,  // no icon: the image's own texture (or plain colour)
    Circle,
    RoundedRect,
    Arrow,
    Star,
    Coin,
    Gem,
    Lock,
    Sword,
    Shield,
    Gear,
    Pause,
    Play,
    Close,
    Plus,
    Check,
  };
  static constexpr int kIconCount = 15;
  static constexpr int kCell = 128;
  static constexpr int kColumns = 8;
  static constexpr int kWidth = kCell * kColumns;
  static constexpr int kHeight = kCell * 2;
  // Texels of the RoundedRect cell that belong to a corner (slice border).
  static constexpr float kRoundedBorder = 48.0f;

  // The atlas, drawn on first use.
  static const IconAtlas& Get();

  // RGBA8 texels, kWidth x kHeight, straight alpha.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // UV rect of an icon (inset by half a texel so filtering stays inside its cell).
  void UvRect(Icon icon, glm::vec2* uvMin, glm::vec2* uvMax) const;
  // Coverage (0-1) at texel (x, y) of the atlas; for tests.
  float Alpha(int x, int y) const;

  static const char* Name(Icon icon);
  // Looks up an icon by its name ("star"); None when unknown.
  static Icon FromName(const std::string& name);

 private:
  IconAtlas();
  void Draw(Icon icon);
  std::vector<uint8_t> pixels_;
};

}  // namespace arena
