#pragma once
// PNG files of rendered frames.
#include <cstdint>
#include <string>
#include <vector>

namespace arena {

class Screenshot {
 public:
  // rgba: width * height * 4 bytes, top row first. False with *error on a bad size or a
  // file that cannot be written.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error);
};

}  // namespace arena
