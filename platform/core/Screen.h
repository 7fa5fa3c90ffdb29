#pragma once
// The game's view: the part of the window it draws into, in pixels. The game always plays
// in landscape: a window narrower than kMinAspect (a portrait window on a desktop) keeps a
// view of that shape across its width, centred, with black bars above and below. Width()
// and Height() are the view's size; ViewX()/ViewY() where its top-left corner sits in the
// window (pointer positions arrive in window pixels and are moved by it). The window sets
// the drawable size; headless runs keep the size given on the command line (1920x1080
// unless told otherwise), letterboxed by the same rule.
//
// Safe area: the view's edges that a notch, a camera hole or rounded corners cover, in
// view pixels. Interface layouts keep their controls inside it (see Canvas::SafeRect);
// backgrounds still reach the edges.
namespace arena {
class Screen {
 public:
  static constexpr float kMinAspect = 4.0f / 3.0f;

  struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
  };
  struct View {
    int x = 0, y = 0, width = 1, height = 1;
    bool operator==(const View&) const = default;
  };

  static int Width();
  static int Height();
  static int ViewX();
  static int ViewY();
  // The whole drawing surface, bars included.
  static int DrawableWidth();
  static int DrawableHeight();
  static float Dpi();
  // The view itself, at the window's top-left corner (tests, and the headless default).
  static void SetSize(int width, int height);
  // The whole drawable surface: the view is fitted into it by the landscape rule.
  static void SetDrawableSize(int width, int height);
  static View FitView(int drawableWidth, int drawableHeight);
  static void SetDpi(float dpi);

  static Insets SafeInsets();
  // Each inset is clamped to 0..a third of the view's side.
  static void SetSafeInsets(Insets insets);
};
}  // namespace arena
