/*
 * Checks the picture's path from the run mode down to permissions and stops at the first obstacle,
 * without creating or opening the file.
 */
#include "app/ScreenshotTarget.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace arena {

bool CheckScreenshotTarget(const Options& options, std::string* error) {
  if (options.screenshot.empty()) return true;
  const std::string& file = options.screenshot;
  if (options.headless) {
    *error = "--screenshot " + file + ": a headless run draws no picture; run with a window (--window WxH)";
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path(file);
  if (fs::is_directory(path, ec)) {
    *error = "--screenshot " + file + ": is a folder, not a file";
    return false;
  }
  // A bare name such as "shot.png" has an empty parent path, which means the working directory.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    *error = "--screenshot " + file + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  // The file need not exist yet, but one already there must be writable too.
  if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)) {
    *error = "--screenshot " + file + ": cannot be written here (no permission)";
    return false;
  }
  return true;
}

}  // namespace arena
