#pragma once
// Runs an automation script against the live game, one command after another; a command
// may wait over several frames. Lines:
//   wait SECONDS | wait-scene NAME [TIMEOUT] | wait-active PATH [TIMEOUT] | expect-scene NAME
//   expect-active PATH true|false
//   log TEXT | quit            (built in)
// Other layers register further commands (click, screenshot, expect-pref, ...). Blank
// lines (any white space) and lines starting with '#' are skipped. An argument with spaces
// is written in double quotes. Every line is checked at load (commands, argument counts and
// the arguments a command can check before it runs); a script with no command is refused.
// A failed expectation ends the run with exit code 1 and a message naming the file, the
// line and what was found.
//
// The script is read twice as a stream, never held whole: once to check it at load, then
// one line at a time as it runs, so its size costs no memory.
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"

namespace arena {

class ScriptRunner : public EngineService {
 public:
  struct Result {
    enum class Status { Done, Wait, Fail };
    Status status = Status::Done;
    std::string message;  // for Fail: what was found
    static Result Done() { return {}; }
    static Result Wait() { return {Status::Wait, {}}; }
    static Result Fail(std::string message) { return {Status::Fail, std::move(message)}; }
  };
  // One running command. `frames` counts the frames it has been running (0 on the first
  // call); `startTime` is the unscaled time it began.
  struct Call {
    std::vector<std::string> args;
    int frames = 0;
    double startTime = 0;
  };
  using Command = std::function<Result(Call&)>;
  struct CommandInfo {
    int minArgs = 0;
    int maxArgs = 0;
    // The last argument takes the rest of the line, spaces and all, when more words are given.
    bool restIsLastArg = false;
    std::string usage;
    Command run;
    // Checks the arguments at load; returns what is wrong, or "" (absent: nothing to check).
    std::function<std::string(const std::vector<std::string>&)> check = {};
  };

  static void RegisterCommand(const std::string& name, CommandInfo info);
  static bool HasCommand(const std::string& name);

  // The longest line a script may hold.
  static constexpr size_t kMaxLineBytes = 64 * 1024;

  // Checks the whole script first: any bad line fails the load, naming the line. A path that
  // is no regular file (a directory, a missing file) or a script without commands fails too.
  bool LoadFile(const std::string& path, std::string* error);
  bool LoadText(const std::string& text, const std::string& sourceName, std::string* error);

  const char* ServiceName() const override { return "script"; }
  int Priority() const override { return 1000; }
  void AfterUpdate(float deltaTime) override;

  bool Finished() const { return finished_; }
  bool Failed() const { return failed_; }
  const std::string& FailureMessage() const { return failure_; }
  // When set, the runner asks the engine to quit when the script ends or fails.
  void SetQuitWhenDone(bool quit) { quitWhenDone_ = quit; }

  // Splits a line into words; "double quoted" words may hold spaces and \" escapes.
  // ends, when given, receives the offset just past each word.
  static bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string* error,
                       std::vector<size_t>* ends = nullptr);

 private:
  struct Line {
    int number = 0;
    std::string text;
    std::string command;
    std::vector<std::string> args;
  };
  enum class Parsed { Command, Blank, Bad };
  // Reads the next raw line (false at the end); a line over kMaxLineBytes reads as too long.
  bool ReadLine(std::string& raw, bool& tooLong);
  Parsed ParseLine(const std::string& raw, int number, Line& line, std::string* error) const;
  bool Load(std::unique_ptr<std::istream> in, const std::string& sourceName, std::string* error);
  // The next command line of the running script, or false at its end.
  bool NextLine();
  void Fail(const Line& line, const std::string& message);
  void Finish();

  std::string source_;
  std::unique_ptr<std::istream> in_;
  int lineNumber_ = 0;  // of the last line read from in_
  Line current_;
  bool haveLine_ = false;
  bool running_ = false;
  Call call_;
  bool finished_ = false;
  bool failed_ = false;
  bool quitWhenDone_ = true;
  std::string failure_;
};

}  // namespace arena
