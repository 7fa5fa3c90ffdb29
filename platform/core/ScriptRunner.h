#pragma once
// Runs an automation script against the live game, one command after another; a command
// may wait over several frames. Lines:
//   wait SECONDS | wait-scene NAME [TIMEOUT] | expect-scene NAME | expect-active PATH true|false
//   log TEXT | quit            (built in)
// Other layers register further commands (click, screenshot, expect-pref, ...). Blank
// lines and lines starting with '#' are skipped. An argument with spaces is written in
// double quotes. A bad line or a failed expectation ends the run with exit code 1 and a
// message naming the file, the line and what was found.
#include <functional>
#include <map>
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
  };

  static void RegisterCommand(const std::string& name, CommandInfo info);
  static bool HasCommand(const std::string& name);

  // Parses the whole script first: any bad line fails the load, naming the line.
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
  void Fail(const Line& line, const std::string& message);
  void Finish();

  std::string source_;
  std::vector<Line> lines_;
  size_t next_ = 0;
  bool running_ = false;
  Call call_;
  bool finished_ = false;
  bool failed_ = false;
  bool quitWhenDone_ = true;
  std::string failure_;
};

}  // namespace arena
