#include "platform/core/ScriptRunner.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace arena {
namespace {
std::map<std::string, ScriptRunner::CommandInfo>& Registry();

bool ParseNumber(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

void RegisterBuiltins(std::map<std::string, ScriptRunner::CommandInfo>& r) {
  using R = ScriptRunner::Result;
  r["wait"] = {1, 1, false, "wait SECONDS", [](ScriptRunner::Call& call) {
                 double seconds = 0;
                 if (!ParseNumber(call.args[0], seconds) || seconds < 0)
                   return R::Fail("not a number of seconds: " + call.args[0]);
                 return Time::UnscaledTime() - call.startTime + 1e-9 >= seconds ? R::Done() : R::Wait();
               }};
  r["wait-scene"] = {1, 2, false, "wait-scene NAME [TIMEOUT]", [](ScriptRunner::Call& call) {
                       double timeout = 30;
                       if (call.args.size() > 1 && (!ParseNumber(call.args[1], timeout) || timeout < 0))
                         return R::Fail("not a number of seconds: " + call.args[1]);
                       if (Scene::ActiveSceneName() == call.args[0] && !Scene::LoadPending()) return R::Done();
                       if (Time::UnscaledTime() - call.startTime > timeout)
                         return R::Fail(Str("scene '", call.args[0], "' not reached after ", timeout,
                                            " s; the scene is '", Scene::ActiveSceneName(), "'"));
                       return R::Wait();
                     }};
  r["expect-scene"] = {1, 1, false, "expect-scene NAME", [](ScriptRunner::Call& call) {
                         if (Scene::ActiveSceneName() == call.args[0]) return R::Done();
                         return R::Fail(Str("the scene is '", Scene::ActiveSceneName(), "'"));
                       }};
  r["expect-active"] = {2, 2, false, "expect-active PATH true|false", [](ScriptRunner::Call& call) {
                          if (call.args[1] != "true" && call.args[1] != "false")
                            return R::Fail("expected true or false, not '" + call.args[1] + "'");
                          Node* node = Scene::Find(call.args[0]);
                          if (!node) return R::Fail("no node at " + call.args[0]);
                          const bool want = call.args[1] == "true";
                          if (node->ActiveInHierarchy() == want) return R::Done();
                          return R::Fail(Str(call.args[0], " is ", node->ActiveInHierarchy() ? "shown" : "hidden"));
                        }};
  r["log"] = {1, 1, true, "log TEXT", [](ScriptRunner::Call& call) {
                Log::Info("script: " + call.args[0]);
                return R::Done();
              }};
  r["quit"] = {0, 0, false, "quit", [](ScriptRunner::Call&) { return R::Done(); }};
}

std::map<std::string, ScriptRunner::CommandInfo>& Registry() {
  static std::map<std::string, ScriptRunner::CommandInfo> registry = [] {
    std::map<std::string, ScriptRunner::CommandInfo> r;
    RegisterBuiltins(r);
    return r;
  }();
  return registry;
}
}  // namespace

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
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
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
    if (ends) ends->push_back(i);
  }
  return true;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read script " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path, error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& sourceName, std::string* error) {
  source_ = sourceName;
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    Line line;
    line.number = number;
    line.text = raw.substr(first);
    std::vector<std::string> words;
    std::string tokenError;
    const auto bad = [&](const std::string& why) {
      if (error) *error = Str(source_, ":", number, ": ", why, ": ", line.text);
      return false;
    };
    if (!Tokenize(line.text, words, &tokenError)) return bad(tokenError);
    line.command = words[0];
    auto it = Registry().find(line.command);
    if (it == Registry().end()) return bad("unknown command '" + line.command + "'");
    const CommandInfo& info = it->second;
    line.args.assign(words.begin() + 1, words.end());
    if (info.restIsLastArg && static_cast<int>(line.args.size()) > info.maxArgs) {
      // The last argument is the raw rest of the line after the leading words.
      std::vector<size_t> ends;
      Tokenize(line.text, words, nullptr, &ends);
      std::string rest = line.text.substr(ends[static_cast<size_t>(info.maxArgs) - 1]);
      rest = rest.substr(rest.find_first_not_of(" \t"));
      line.args.resize(static_cast<size_t>(info.maxArgs) - 1);
      line.args.push_back(rest);
    }
    const int count = static_cast<int>(line.args.size());
    if (count < info.minArgs || count > info.maxArgs) return bad("usage: " + info.usage);
    lines_.push_back(std::move(line));
  }
  next_ = 0;
  running_ = false;
  finished_ = lines_.empty();
  failed_ = false;
  return true;
}

void ScriptRunner::Fail(const Line& line, const std::string& message) {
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
  while (!finished_ && next_ < lines_.size()) {
    const Line& line = lines_[next_];
    if (!running_) {
      call_ = Call{line.args, 0, Time::UnscaledTime()};
      running_ = true;
    }
    const Result result = Registry()[line.command].run(call_);
    ++call_.frames;
    if (result.status == Result::Status::Wait) return;
    running_ = false;
    if (result.status == Result::Status::Fail) {
      Fail(line, result.message);
      return;
    }
    ++next_;
    if (line.command == "quit") {
      Finish();
      return;
    }
  }
  if (!finished_) Finish();
}

}  // namespace arena
