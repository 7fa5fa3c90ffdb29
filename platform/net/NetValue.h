#pragma once
// A typed value carried by calls, instantiation data, room properties and state streams:
// int (32-bit signed), float (32-bit), bool, string, 3-float vector, quaternion.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/net/NetTypes.h"

namespace arena::net {

using NetValue = std::variant<int32_t, float, bool, std::string, Vec3, Quat>;

// Wire tags, in the order of the variant's alternatives.
enum class ValueTag : uint8_t { Int = 0, Float = 1, Bool = 2, String = 3, Vec3 = 4, Quat = 5 };
inline constexpr uint8_t kValueTagCount = 6;

using NetArgs = std::vector<NetValue>;
using NetProperties = std::vector<std::pair<std::string, NetValue>>;  // keys unique

// Readable form for logs and tests: 3, 1.5f, true, "text", (1,2,3), (0,0,0,1).
std::string ToString(const NetValue& value);

// The value stored under `key`, or nullptr.
const NetValue* FindProperty(const NetProperties& props, const std::string& key);

}  // namespace arena::net
