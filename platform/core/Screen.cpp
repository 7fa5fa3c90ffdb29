#include "platform/core/Screen.h"

namespace arena {
namespace {
int width = 1920;
int height = 1080;
float dpi = 96.0f;
}  // namespace
int Screen::Width() { return width; }
int Screen::Height() { return height; }
float Screen::Dpi() { return dpi; }
void Screen::SetSize(int w, int h) {
  if (w > 0) width = w;
  if (h > 0) height = h;
}
void Screen::SetDpi(float d) {
  if (d > 0) dpi = d;
}
}  // namespace arena
