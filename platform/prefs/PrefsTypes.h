#pragma once

#include <functional>
#include <string>
#include <variant>

// One stored value. Its alternative is its type, and the type is part of what is stored:
// an int 7 and a float 7.0 are different values and stay so after a reopen.
using PrefsValue = std::variant<int, float, std::string>;

// Receives one finished line per message (no trailing newline). An empty sink means stderr.
using PrefsLog = std::function<void(const std::string&)>;
