#include "platform/render/Screenshot.h"

// The only definition of stb_image_write in the program; static so that nothing clashes
// with another copy of stb.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
// GCC 12 with the undefined-behaviour checks for ARM64 takes stb's growable buffers (a count
// stored before the data) for an overflow; the code is stb's own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace arena {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) {
    *error = "no picture to write";
    return false;
  }
  if (path.empty()) {
    *error = "no file name given";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace arena
