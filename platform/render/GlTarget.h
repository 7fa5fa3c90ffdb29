#pragma once
// A colour texture with its framebuffer, for the renderer's intermediate passes.
#include <GLES3/gl3.h>

namespace arena {

struct GlTarget {
  GLuint fbo = 0;
  GLuint texture = 0;
  int width = 0;
  int height = 0;

  // (Re)creates an RGBA8 target of the size, linear filtered, clamped. False if incomplete.
  bool Create(int w, int h);
  void Release();
};

}  // namespace arena
