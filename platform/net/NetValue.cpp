/*
 * Turns a value into text according to the variant's active alternative, and finds a property by
 * linear scan.
 */
#include "platform/net/NetValue.h"

#include <sstream>

namespace arena::net {

std::string ToString(const NetValue& value) {
  std::ostringstream out;
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The last branch serves Quat as the only alternative left; a new type needs its own
        // branch before it.
        if constexpr (std::is_same_v<T, int32_t>)
          out << v;
        else if constexpr (std::is_same_v<T, float>)
          out << v << "f";
        else if constexpr (std::is_same_v<T, bool>)
          out << (v ? "true" : "false");
        else if constexpr (std::is_same_v<T, std::string>)
          out << '"' << v << '"';
        else if constexpr (std::is_same_v<T, Vec3>)
          out << '(' << v.x << ',' << v.y << ',' << v.z << ')';
        else
          out << '(' << v.x << ',' << v.y << ',' << v.z << ',' << v.w << ')';
      },
      value);
  return out.str();
}

// The result points into props, so it must not be used after that list changes or goes away.
const NetValue* FindProperty(const NetProperties& props, const std::string& key) {
  for (const auto& [k, v] : props) {
    if (k == key) return &v;
  }
  return nullptr;
}

}  // namespace arena::net
