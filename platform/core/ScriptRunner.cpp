/*
 * Checks a text script in full when it is loaded, then runs it from AfterUpdate, one command at a
 * time. ReadLine and ParseLine serve both passes: Load uses them to reject a bad script before
 * anything runs, NextLine to fetch the next command. AfterUpdate keeps its place between frames in
 * current_ and call_, with haveLine_ and running_ telling whether they are in use. Commands live
 * in one process-wide registry that ParseLine consults, so a command has to be registered before a
 * script naming it is loaded.
 */
#include "platform/core/ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TreeDump.h"

namespace arena {
namespace {
std::map<std::string, ScriptRunner::CommandInfo>& Registry();

// The longest wait a script may ask for (a day): anything longer is a mistake that never ends.
constexpr double kMaxWaitSeconds = 86400;

// A finite number of seconds from 0 to a day ("nan" and "inf" are no such number).
bool ParseNumber(const std::string& text, double& out) {
  try {
    size_t used = 0;
    // stod stops at the first character it cannot use, so "5s" sets out to 5 with used at 1 of 2
    // and is rejected below. The caller must not use out after a false return.
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out) && out >= 0 && out <= kMaxWaitSeconds;
  } catch (...) {
    // stod throws for text such as "abc" and for values beyond a double, such as "1e999".
    return false;
  }
}

std::string CheckSeconds(const std::string& text) {
  double seconds = 0;
  return ParseNumber(text, seconds) ? std::string() : "not a number of seconds from 0 to 86400: " + text;
}

// Fills the map it is handed and must not call Registry(), whose static is still being initialised
// at that point.
void RegisterBuiltins(std::map<std::string, ScriptRunner::CommandInfo>& r) {
  using R = ScriptRunner::Result;
  r["wait"] = {1,
               1,
               false,
               "wait SECONDS",
               [](ScriptRunner::Call& call) {
                 double seconds = 0;
                 if (!ParseNumber(call.args[0], seconds) || seconds < 0)
                   return R::Fail("not a number of seconds: " + call.args[0]);
                 // Unscaled time keeps the wait running while the time scale is 0. The 1e-9
                 // absorbs rounding in the summed frame times, so 0.9999999999 s satisfies "wait
                 // 1". "wait 0" is done on its first call.
                 return Time::UnscaledTime() - call.startTime + 1e-9 >= seconds ? R::Done() : R::Wait();
               },
               [](const std::vector<std::string>& args) { return CheckSeconds(args[0]); }};
  r["wait-scene"] = {
      1,
      2,
      false,
      "wait-scene NAME [TIMEOUT]",
      [](ScriptRunner::Call& call) {
        double timeout = 30;
        if (call.args.size() > 1 && (!ParseNumber(call.args[1], timeout) || timeout < 0))
          return R::Fail("not a number of seconds: " + call.args[1]);
        // The name alone is not enough: a pending load holds the wait even when the active scene
        // already has the wanted name.
        if (Scene::ActiveSceneName() == call.args[0] && !Scene::LoadPending()) return R::Done();
        // Tested after success, so a scene reached on the very frame the time runs out still
        // passes. A timeout of 0 still waits on the first call, where the elapsed time is 0.
        if (Time::UnscaledTime() - call.startTime > timeout)
          return R::Fail(Str("scene '", call.args[0], "' not reached after ", timeout, " s; the scene is '",
                             Scene::ActiveSceneName(), "'"));
        return R::Wait();
      },
      [](const std::vector<std::string>& args) { return args.size() > 1 ? CheckSeconds(args[1]) : std::string(); }};
  r["wait-active"] = {
      1,
      2,
      false,
      "wait-active PATH [TIMEOUT]",
      [](ScriptRunner::Call& call) {
        double timeout = 30;
        if (call.args.size() > 1 && (!ParseNumber(call.args[1], timeout) || timeout < 0))
          return R::Fail("not a number of seconds: " + call.args[1]);
        // No lookup is made while a load is pending, so the command cannot succeed on a node of
        // the scene about to go. A timeout in that state reports "not found".
        Node* node = Scene::LoadPending() ? nullptr : Scene::Find(call.args[0]);
        if (node && node->ActiveInHierarchy()) return R::Done();
        if (Time::UnscaledTime() - call.startTime > timeout)
          return R::Fail(Str(call.args[0], node ? " still hidden" : " not found", " after ", timeout, " s"));
        return R::Wait();
      },
      [](const std::vector<std::string>& args) { return args.size() > 1 ? CheckSeconds(args[1]) : std::string(); }};
  r["expect-scene"] = {1, 1, false, "expect-scene NAME", [](ScriptRunner::Call& call) {
                         if (Scene::ActiveSceneName() == call.args[0]) return R::Done();
                         return R::Fail(Str("the scene is '", Scene::ActiveSceneName(), "'"));
                       }};
  r["expect-active"] = {2, 2, false, "expect-active PATH true|false", [](ScriptRunner::Call& call) {
                          if (call.args[1] != "true" && call.args[1] != "false")
                            return R::Fail("expected true or false, not '" + call.args[1] + "'");
                          Node* node = Scene::Find(call.args[0]);
                          // A missing node fails even when "false" is wanted: absent does not
                          // count as hidden.
                          if (!node) return R::Fail("no node at " + call.args[0]);
                          const bool want = call.args[1] == "true";
                          if (node->ActiveInHierarchy() == want) return R::Done();
                          return R::Fail(Str(call.args[0], " is ", node->ActiveInHierarchy() ? "shown" : "hidden"));
                        }};
  r["log"] = {1, 1, true, "log TEXT", [](ScriptRunner::Call& call) {
                Log::Info("script: " + call.args[0]);
                return R::Done();
              }};
  r["dump-tree"] = {0, 0, false, "dump-tree", [](ScriptRunner::Call&) {
                      DumpTree(std::cout);
                      // Pushes the tree out at once, so it is not left in the buffer while later
                      // commands run.
                      std::cout.flush();
                      return R::Done();
                    }};
  // Does nothing itself: AfterUpdate recognises the name once the command is done and ends the
  // run, leaving later lines unread.
  r["quit"] = {0, 0, false, "quit", [](ScriptRunner::Call&) { return R::Done(); }};
}

std::map<std::string, ScriptRunner::CommandInfo>& Registry() {
  // Built on first use, so the built-ins are present before another source file can add or replace
  // a command, even during static initialisation.
  static std::map<std::string, ScriptRunner::CommandInfo> registry = [] {
    std::map<std::string, ScriptRunner::CommandInfo> r;
    RegisterBuiltins(r);
    return r;
  }();
  return registry;
}
}  // namespace

// A name already in use is replaced, built-ins included.
void ScriptRunner::RegisterCommand(const std::string& name, CommandInfo info) { Registry()[name] = std::move(info); }
bool ScriptRunner::HasCommand(const std::string& name) { return Registry().count(name) > 0; }

bool ScriptRunner::Tokenize(const std::string& line, std::vector<std::string>& words, std::string* error,
                            std::vector<size_t>* ends) {
  words.clear();
  if (ends) ends->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    // A quote opens a quoted word only at the word's start: a"b stays one word with its quote. The
    // closing quote ends the word, so "a"b gives a and b, and "" gives an empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // The backslash is dropped and the next character kept whatever it is, so an escaped quote
        // does not close the word.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) {
        if (error) *error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(std::move(word));
    // An offset into the line, past any closing quote. It cannot be worked out from the word
    // lengths, since quotes and escapes are dropped from the words.
    if (ends) ends->push_back(i);
  }
  return true;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string* error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    if (error) *error = "cannot read script " + path + ": no such file";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    if (error) *error = "cannot read script " + path + ": it is a directory";
    return false;
  }
  // Load reads the stream to its end and then seeks back to the start, which a pipe or a device
  // may not allow.
  if (!std::filesystem::is_regular_file(status)) {
    if (error) *error = "cannot read script " + path + ": not a regular file";
    return false;
  }
  // Binary mode leaves line ends untouched; ParseLine trims the carriage return of a CRLF file.
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    if (error) *error = "cannot read script " + path;
    return false;
  }
  return Load(std::move(in), path, error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& sourceName, std::string* error) {
  return Load(std::make_unique<std::istringstream>(text), sourceName, error);
}

bool ScriptRunner::ReadLine(std::string& raw, bool& tooLong) {
  raw.clear();
  tooLong = false;
  std::streambuf* buffer = in_->rdbuf();
  bool any = false;
  for (;;) {
    // Kept as an int until it is compared with eof, so a 0xFF byte is not taken for the end.
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    // Tells an empty line from the end of the input. A last line without a newline is still
    // returned, and a final newline adds no extra line.
    any = true;
    if (c == '\n') break;
    // Excess bytes are read but not stored, which bounds memory and leaves the stream at the start
    // of the next line.
    if (raw.size() < kMaxLineBytes)
      raw += static_cast<char>(c);
    else
      tooLong = true;
  }
  if (!any) return false;
  ++lineNumber_;
  return true;
}

ScriptRunner::Parsed ScriptRunner::ParseLine(const std::string& raw, int number, Line& line, std::string* error) const {
  // Any white space counts as blank: form feeds, vertical tabs and carriage returns too.
  static const char* const kSpace = " \t\r\f\v";
  const size_t first = raw.find_first_not_of(kSpace);
  // A '#' starts a comment only as the first visible character; later in a line it is ordinary
  // text.
  if (first == std::string::npos || raw[first] == '#') return Parsed::Blank;
  line = Line{};
  line.number = number;
  line.text = raw.substr(first, raw.find_last_not_of(kSpace) + 1 - first);
  const auto bad = [&](const std::string& why) {
    if (error) *error = Str(source_, ":", number, ": ", why, ": ", line.text);
    return Parsed::Bad;
  };
  std::vector<std::string> words;
  std::string tokenError;
  if (!Tokenize(line.text, words, &tokenError)) return bad(tokenError);
  if (words.empty()) return Parsed::Blank;
  line.command = words[0];
  auto it = Registry().find(line.command);
  if (it == Registry().end()) return bad("unknown command '" + line.command + "'");
  const CommandInfo& info = it->second;
  line.args.assign(words.begin() + 1, words.end());
  // For "log say  "hi"" maxArgs is 1, so ends[0] is the offset just past "log" and the argument
  // becomes say  "hi", with spacing and quotes kept. A single quoted word does not exceed maxArgs,
  // so it loses its quotes as usual.
  if (info.restIsLastArg && info.maxArgs > 0 && static_cast<int>(line.args.size()) > info.maxArgs) {
    // The last argument is the raw rest of the line after the leading words.
    std::vector<size_t> ends;
    Tokenize(line.text, words, nullptr, &ends);
    std::string rest = line.text.substr(ends[static_cast<size_t>(info.maxArgs) - 1]);
    rest = rest.substr(rest.find_first_not_of(kSpace));
    line.args.resize(static_cast<size_t>(info.maxArgs) - 1);
    line.args.push_back(rest);
  }
  const int count = static_cast<int>(line.args.size());
  if (count < info.minArgs || count > info.maxArgs) return bad("usage: " + info.usage);
  // Runs at load and again when the line is fetched to run, and only after the count is known to
  // fit, so a check may index up to minArgs freely.
  if (info.check) {
    const std::string why = info.check(line.args);
    if (!why.empty()) return bad(why);
  }
  return Parsed::Command;
}

bool ScriptRunner::Load(std::unique_ptr<std::istream> in, const std::string& sourceName, std::string* error) {
  source_ = sourceName;
  in_ = std::move(in);
  lineNumber_ = 0;
  haveLine_ = false;
  running_ = false;
  // Stays true until both the check and the rewind succeed, so after a failed load AfterUpdate has
  // nothing to run.
  finished_ = true;
  failed_ = false;
  failure_.clear();
  // First pass: check every line, keeping none of them.
  std::string raw;
  bool tooLong = false;
  size_t commands = 0;
  Line line;
  while (ReadLine(raw, tooLong)) {
    if (tooLong) {
      if (error) *error = Str(source_, ":", lineNumber_, ": line longer than ", kMaxLineBytes, " bytes");
      return false;
    }
    const Parsed parsed = ParseLine(raw, lineNumber_, line, error);
    if (parsed == Parsed::Bad) return false;
    if (parsed == Parsed::Command) ++commands;
  }
  if (in_->bad()) {
    if (error) *error = "cannot read script " + source_;
    return false;
  }
  if (commands == 0) {
    if (error) *error = source_ + ": the script has no commands (it is empty or only comments)";
    return false;
  }
  // Second pass, as the script runs: from the start again.
  in_->clear();
  in_->seekg(0);
  if (!*in_) {
    if (error) *error = "cannot read script " + source_ + " again from its start";
    return false;
  }
  // Counts from the start again, so failures during the run name the right line.
  lineNumber_ = 0;
  finished_ = false;
  return true;
}

bool ScriptRunner::NextLine() {
  std::string raw;
  bool tooLong = false;
  while (in_ && ReadLine(raw, tooLong)) {
    std::string error;
    const Parsed parsed = ParseLine(raw, lineNumber_, current_, &error);
    if (parsed == Parsed::Blank) continue;
    if (parsed == Parsed::Bad || tooLong) {  // the file changed since it was checked
      current_.number = lineNumber_;
      Fail(current_, tooLong ? "line too long" : error);
      return false;
    }
    return true;
  }
  return false;
}

void ScriptRunner::Fail(const Line& line, const std::string& message) {
  // Has to be set before Finish, which derives the exit code from it.
  failed_ = true;
  failure_ = Str(source_, ":", line.number, ": ", line.text, ": ", message);
  Log::Error(failure_);
  Finish();
}

void ScriptRunner::Finish() {
  finished_ = true;
  if (quitWhenDone_)
    if (Engine* engine = Engine::Current()) engine->RequestQuit(failed_ ? 1 : 0);
}

void ScriptRunner::AfterUpdate(float) {
  // Run commands until one waits; a waiting command is called again next frame.
  while (!finished_) {
    if (!haveLine_) {
      // False means either the end of the script or a line that failed. In the second case Fail
      // has already called Finish, which the test after the loop takes into account.
      if (!NextLine()) break;
      haveLine_ = true;
    }
    const Line& line = current_;
    if (!running_) {
      // Set up once per command, so startTime and frames carry over while it waits.
      call_ = Call{line.args, 0, Time::UnscaledTime()};
      running_ = true;
    }
    // ParseLine has already found this name, so the lookup does not insert an empty entry.
    const Result result = Registry()[line.command].run(call_);
    ++call_.frames;
    if (result.status == Result::Status::Wait) return;
    // Cleared before the result is examined, so the next pass fetches a new line. Commands that do
    // not wait all run within one frame.
    running_ = false;
    haveLine_ = false;
    if (result.status == Result::Status::Fail) {
      Fail(line, result.message);
      return;
    }
    if (line.command == "quit") {
      Finish();
      return;
    }
  }
  if (!finished_) Finish();
}

}  // namespace arena
