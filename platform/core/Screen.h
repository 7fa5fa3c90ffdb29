#pragma once
// The size of the game's drawing surface in pixels. The window sets it; headless runs
// keep the size given on the command line (1920x1080 unless told otherwise).
namespace arena {
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
};
}  // namespace arena
