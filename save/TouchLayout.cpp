/*
 * Stores the touch layout as an integer preference and reads it back, so the enum's numeric values
 * are part of the save format.
 */
#include "save/TouchLayout.h"

#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"

namespace arena::TouchLayout {

Layout Get() { return Prefs::GetInt(PrefsKeys::TouchLayout) == 1 ? Layout::Stick : Layout::Buttons; }

void Set(Layout layout) { Prefs::SetInt(PrefsKeys::TouchLayout, static_cast<int>(layout)); }

const char* Name(Layout layout) { return layout == Layout::Stick ? "STICK" : "BUTTONS"; }

}  // namespace arena::TouchLayout
