// --screenshot is refused before the run when the picture could not be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ScreenshotTarget.h"

namespace arena {
namespace {

TEST(ScreenshotTarget, RefusedBeforeTheRunWhenThePictureCannotBeWritten) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("arena-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  struct Case {
    std::string file;
    bool headless;
    bool ok;
    const char* reason;
  };
  const Case cases[] = {
      {"", true, true, ""},                                 // none asked for
      {(dir / "a.png").string(), false, true, ""},          // windowed, folder exists
      {"a.png", false, true, ""},                           // the current folder
      {(dir / "a.png").string(), true, false, "headless"},  // nothing is drawn
      {(dir / "missing" / "a.png").string(), false, false, "does not exist"},
      {(dir / "folder").string(), false, false, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.headless ? " headless" : " windowed"));
    Options o;
    o.screenshot = c.file;
    o.headless = c.headless;
    std::string error;
    EXPECT_EQ(CheckScreenshotTarget(o, &error), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "a.png")) << "checking writes nothing";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace arena
