/*
 * Commits the preference store at fixed points of the engine's life and shows the store's notice
 * as a timed banner. AfterUpdate compares the store's notice serial with the last one shown and
 * calls ShowNotice when they differ; SceneLoaded clears that serial, so the same path rebuilds a
 * banner whose scene went away early. RegisterPrefsAutomation stands apart: its two script
 * commands go through Prefs, not through the service's store.
 */
#include "app/PrefsService.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "content/ui/UiKit.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/ScriptRunner.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"

namespace arena {

void PrefsService::EndFrame() { store_.CommitFrame(); }
void PrefsService::SceneLoaded(const std::string&) {
  // The banner went with the old scene: it comes back on the new one for the time it had left.
  if (notice_ && Time::UnscaledTime() < hideAt_) shownSerial_ = 0;
  // Dropped, not destroyed: the old scene owned the canvas, and a pointer kept here would have
  // AfterUpdate destroy a node that is already gone.
  notice_ = nullptr;
  // Stays set from the first scene on; a notice raised earlier waits for it.
  sceneReady_ = true;
  store_.CommitDurable();
}

void PrefsService::AfterUpdate(float) {
  if (notice_ && Time::UnscaledTime() >= hideAt_) {
    Destroy(notice_);
    notice_ = nullptr;
  }
  if (sceneReady_ && !store_.Notice().empty() && store_.NoticeSerial() != shownSerial_) ShowNotice();
}

// A banner across the top of the screen, over everything, that takes no touches.
void PrefsService::ShowNotice() {
  // Serial 0 with time left means a scene load cut the banner short. Shown at 10 s, hideAt_ is 18;
  // a load at 13 s brings it back for the remaining 5 s, without a second log line.
  const bool again = shownSerial_ == 0 && Time::UnscaledTime() < hideAt_;
  shownSerial_ = store_.NoticeSerial();
  if (!again) {
    Log::Warning("told the player: " + store_.Notice());
    hideAt_ = Time::UnscaledTime() + 8.0;
  }
  // A newer serial can arrive while the last banner is still up, so that one goes first.
  if (notice_) Destroy(notice_);
  notice_ = ui::MakeCanvas("SaveNotice", 1000);
  Node* bar = ui::Rect("Banner", notice_, ui::Anchor::Top, {0, 24}, {1400, 96});
  ui::AddPanel(bar, ui::palette::kRed)->SetRaycastTarget(false);
  Label* text = ui::TextChild("Text", bar, store_.Notice(), 36, ui::palette::kWhite);
  text->SetWrap(true);
}
void PrefsService::ApplicationPause(bool paused) {
  if (paused) store_.CommitDurable();
}
// The result is dropped here; Run in main.cpp commits once more and turns a failure into an exit
// code.
void PrefsService::Shutdown() { store_.CommitDurable(); }

namespace {
// Quotes tell the string "5" from int 5. Whatever is neither int nor float must be a string, or
// std::get throws.
std::string Describe(const std::optional<PrefsValue>& value) {
  if (!value) return "absent";
  if (const int* i = std::get_if<int>(&*value)) return Str("int ", *i);
  if (const float* f = std::get_if<float>(&*value)) return Str("float ", *f);
  return "string \"" + std::get<std::string>(*value) + "\"";
}

bool ParseInt(const std::string& text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" fails on the x. Empty text needs
  // its own test because its end is already the terminator. A failure leaves out unchanged.
  if (text.empty() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// Unlike ParseInt, this writes out even when it returns false. The isfinite test turns away "inf",
// "nan" and overflow such as "1e99".
bool ParseFloat(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out);
}
}  // namespace

void RegisterPrefsAutomation() {
  using R = ScriptRunner::Result;
  ScriptRunner::RegisterCommand("expect-pref", {2, 2, true, "expect-pref KEY VALUE", [](ScriptRunner::Call& call) {
                                                  const std::string& key = call.args[0];
                                                  const std::string& want = call.args[1];
                                                  const std::optional<PrefsValue> value = Prefs::Current().Find(key);
                                                  bool ok = false;
                                                  // The stored type decides how VALUE is read: "5"
                                                  // matches int 5, float 5 or the string "5". An
                                                  // absent key fails whatever is wanted.
                                                  if (value) {
                                                    if (const int* i = std::get_if<int>(&*value)) {
                                                      int w = 0;
                                                      ok = ParseInt(want, w) && w == *i;
                                                    } else if (const float* f = std::get_if<float>(&*value)) {
                                                      float w = 0;
                                                      // The tolerance grows with the wanted value: 0.0001
                                                      // up to 1, then 0.2 for 2000.
                                                      ok = ParseFloat(want, w) &&
                                                           std::fabs(w - *f) <= 1e-4f * std::max(1.0f, std::fabs(w));
                                                    } else {
                                                      ok = std::get<std::string>(*value) == want;
                                                    }
                                                  }
                                                  return ok ? R::Done() : R::Fail(Str(key, " is ", Describe(value)));
                                                }});
  ScriptRunner::RegisterCommand("set-pref",
                                {3, 3, true, "set-pref KEY int|float|string VALUE", [](ScriptRunner::Call& call) {
                                   const std::string& key = call.args[0];
                                   const std::string& type = call.args[1];
                                   const std::string& text = call.args[2];
                                   if (type == "int") {
                                     int v = 0;
                                     // Parsed before the write, so bad text leaves the preference
                                     // as it was.
                                     if (!ParseInt(text, v)) return R::Fail("not an int: " + text);
                                     Prefs::SetInt(key, v);
                                   } else if (type == "float") {
                                     float v = 0;
                                     if (!ParseFloat(text, v)) return R::Fail("not a float: " + text);
                                     Prefs::SetFloat(key, v);
                                   } else if (type == "string") {
                                     Prefs::SetString(key, text);
                                   } else {
                                     return R::Fail("the type is int, float or string, not '" + type + "'");
                                   }
                                   return R::Done();
                                 }});
}

}  // namespace arena
