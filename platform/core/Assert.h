#pragma once
// Programmer errors (our own mistakes, never bad input) go through ARENA_ASSERT.
// The handler is replaceable so tests can observe a failed assertion instead of aborting.
#include <functional>
#include <string>

namespace arena {

using AssertHandler = std::function<void(const char* expr, const char* file, int line, const std::string& message)>;

// Installs a handler and returns the previous one. The default handler logs and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* expr, const char* file, int line, const std::string& message);

}  // namespace arena

#define ARENA_ASSERT(cond, msg)                                         \
  do {                                                                  \
    if (!(cond)) ::arena::AssertFailed(#cond, __FILE__, __LINE__, msg); \
  } while (0)
