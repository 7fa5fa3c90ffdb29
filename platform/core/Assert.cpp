/*
 * Passes a failed assertion to the installed handler, or prints it to stderr and aborts when the
 * handler is empty.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace arena {
namespace {
AssertHandler& Handler() {
  static AssertHandler handler;
  return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

void AssertFailed(const char* expr, const char* file, int line, const std::string& message) {
  if (Handler()) {
    Handler()(expr, file, line, message);
    // With a handler installed, control returns to the code after the failed check.
    return;
  }
  std::fprintf(stderr, "assertion failed: %s (%s:%d) %s\n", expr, file, line, message.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace arena
