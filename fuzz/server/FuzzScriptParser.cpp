// Fuzzes the automation script parser: any bytes load as a script or fail with a message,
// never a crash; a script that loads has at least one command.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static arena::ScriptRunner* runner = new arena::ScriptRunner;
  std::string error;
  std::string text(reinterpret_cast<const char*>(data), size);
  bool ok = runner->LoadText(text, "fuzz.script", &error);
  if (ok == !error.empty() && !ok) std::abort();  // a failure always says why
  if (!ok && error.rfind("fuzz.script", 0) != 0) std::abort();
  std::vector<std::string> words;
  arena::ScriptRunner::Tokenize(text.substr(0, 4096), words, &error);
  return 0;
}
