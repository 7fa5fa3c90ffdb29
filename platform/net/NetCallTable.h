#pragma once
// Typed game messages. A class that receives calls declares one table of its messages: the
// name on the wire, the member function that handles it and the valid range of each argument.
// The table unpacks a call's arguments into the handler's parameter types (int, float, bool,
// string, vector, quaternion: a position travels as one vector, a rotation as one quaternion),
// drops a call whose arguments do not match those types or lie outside their ranges, and
// counts every drop in the current world's CallCounters. A handler that checks authority
// ("only the master sends scores") takes the server-stamped sender as its first parameter.
// The same table builds outgoing calls from typed values (Pack), so the sender, the name and
// the receiver are written once.
//
//   const net::CallTable<Player>& Player::Messages() {
//     static const net::CallTable<Player> table = [] {
//       net::CallTable<Player> t({.viewIdFirst = true});
//       t.Add("SyncDeath", &Player::SyncDeath);
//       t.Add("SyncCountKilled", &Player::SyncCountKilled, {net::ArgRange::Between(0, 1e6)});
//       t.Add("SetScore", &Player::SetScore, {net::ArgRange::Between(0, 1)});  // (net::Sender, int)
//       return t;
//     }();
//     return table;
//   }
//   auto call = Messages().Pack(ViewId(), &Player::SyncDeath, true);  // {"SyncDeath", {viewId, true}}
//   Messages().Dispatch(*this, method, args, sender, ViewId());
#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Assert.h"
#include "platform/net/NetTypes.h"
#include "platform/net/NetValue.h"

namespace arena::net {

// The sender of a call as the server stamped it. A handler whose first parameter is a Sender
// receives it; it is not an argument on the wire.
struct Sender {
  ActorNr actor = 0;
};

// Valid values of one argument: numbers within [min, max]; strings of at most `max`
// characters; vectors and quaternions with every component within [min, max]. Floats that
// are not finite never pass. Booleans take any value.
struct ArgRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  static ArgRange Any() { return {}; }
  static ArgRange Between(double lo, double hi) { return {lo, hi}; }
  static ArgRange Length(size_t maxChars) { return {0, static_cast<double>(maxChars)}; }
};

enum class CallOutcome : uint8_t {
  Handled,
  UnknownMessage,  // no handler of that name in the table
  WrongArguments,  // another count or another type than the handler's parameters
  OutOfRange,      // a value outside its declared range (or a float that is not finite)
  WrongView,       // the leading view id is not the receiving view's
};
const char* OutcomeName(CallOutcome outcome);

// Calls handled and dropped in one world (each game client counts its own).
struct CallCounters {
  uint64_t handled = 0;
  uint64_t unknownMessage = 0;
  uint64_t wrongArguments = 0;
  uint64_t outOfRange = 0;
  uint64_t wrongView = 0;
  uint64_t Dropped() const { return unknownMessage + wrongArguments + outOfRange + wrongView; }
  void Count(CallOutcome outcome);
  // The current world's counters.
  static CallCounters& Current();
};

namespace detail {

template <class T>
using Plain = std::remove_cvref_t<T>;

inline bool InRange(double v, const ArgRange& r) { return std::isfinite(v) && v >= r.min && v <= r.max; }

inline CallOutcome Read(const NetValue& v, const ArgRange& r, int32_t& out) {
  const auto* p = std::get_if<int32_t>(&v);
  if (!p) return CallOutcome::WrongArguments;
  if (!InRange(*p, r)) return CallOutcome::OutOfRange;
  out = *p;
  return CallOutcome::Handled;
}
inline CallOutcome Read(const NetValue& v, const ArgRange& r, float& out) {
  const auto* p = std::get_if<float>(&v);
  if (!p) return CallOutcome::WrongArguments;
  if (!InRange(*p, r)) return CallOutcome::OutOfRange;
  out = *p;
  return CallOutcome::Handled;
}
inline CallOutcome Read(const NetValue& v, const ArgRange&, bool& out) {
  const auto* p = std::get_if<bool>(&v);
  if (!p) return CallOutcome::WrongArguments;
  out = *p;
  return CallOutcome::Handled;
}
inline CallOutcome Read(const NetValue& v, const ArgRange& r, std::string& out) {
  const auto* p = std::get_if<std::string>(&v);
  if (!p) return CallOutcome::WrongArguments;
  if (static_cast<double>(p->size()) > r.max) return CallOutcome::OutOfRange;
  out = *p;
  return CallOutcome::Handled;
}
inline CallOutcome Read(const NetValue& v, const ArgRange& r, glm::vec3& out) {
  const auto* p = std::get_if<Vec3>(&v);
  if (!p) return CallOutcome::WrongArguments;
  if (!InRange(p->x, r) || !InRange(p->y, r) || !InRange(p->z, r)) return CallOutcome::OutOfRange;
  out = {p->x, p->y, p->z};
  return CallOutcome::Handled;
}
inline CallOutcome Read(const NetValue& v, const ArgRange& r, glm::quat& out) {
  const auto* p = std::get_if<Quat>(&v);
  if (!p) return CallOutcome::WrongArguments;
  if (!InRange(p->x, r) || !InRange(p->y, r) || !InRange(p->z, r) || !InRange(p->w, r)) return CallOutcome::OutOfRange;
  out = glm::quat(p->w, p->x, p->y, p->z);
  return CallOutcome::Handled;
}
inline CallOutcome Read(const NetValue& v, const ArgRange& r, Vec3& out) {
  glm::vec3 g;
  const CallOutcome o = Read(v, r, g);
  if (o == CallOutcome::Handled) out = {g.x, g.y, g.z};
  return o;
}
inline CallOutcome Read(const NetValue& v, const ArgRange& r, Quat& out) {
  glm::quat g;
  const CallOutcome o = Read(v, r, g);
  if (o == CallOutcome::Handled) out = {g.x, g.y, g.z, g.w};
  return o;
}

// The wire value of a parameter of type P made from a caller's value.
template <class P, class A>
NetValue ToValue(A&& a) {
  using T = Plain<P>;
  if constexpr (std::is_same_v<T, glm::vec3>) {
    const glm::vec3 v = a;
    return Vec3{v.x, v.y, v.z};
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    const glm::quat q = a;
    return Quat{q.x, q.y, q.z, q.w};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(std::forward<A>(a));
  } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                       std::is_same_v<T, Vec3> || std::is_same_v<T, Quat>) {
    return static_cast<T>(a);
  } else {
    static_assert(sizeof(T) == 0, "a message parameter is int, float, bool, string, vector or quaternion");
  }
}

}  // namespace detail

template <class Owner>
class CallTable {
 public:
  struct Options {
    // Every message carries the sending view's id first; a call whose id is not the
    // receiving view's is dropped (WrongView).
    bool viewIdFirst = false;
  };
  struct Outgoing {
    std::string method;
    NetArgs args;
  };

  CallTable() = default;
  explicit CallTable(Options options) : options_(options) {}

  // Declares a message. `ranges` is empty (no limits) or gives one range per wire argument.
  template <class... P>
  CallTable& Add(std::string name, void (Owner::*handler)(P...), std::vector<ArgRange> ranges = {}) {
    AddEntry<false, P...>(std::move(name), handler, std::move(ranges));
    return *this;
  }
  // A handler that takes the sender first.
  template <class... P>
  CallTable& Add(std::string name, void (Owner::*handler)(Sender, P...), std::vector<ArgRange> ranges = {}) {
    AddEntry<true, P...>(std::move(name), handler, std::move(ranges));
    return *this;
  }

  // Runs the handler of `method` on `owner` with the unpacked arguments, or drops the call;
  // either way the outcome is counted in the current world's CallCounters.
  CallOutcome Dispatch(Owner& owner, const std::string& method, const NetArgs& args, ActorNr sender,
                       ViewId receiver = 0) const {
    const CallOutcome outcome = Run(owner, method, args, sender, receiver);
    CallCounters::Current().Count(outcome);
    return outcome;
  }

  // The call that reaches `handler` on the other copies of the view `view`, from typed
  // values (checked against the handler's parameters when compiled).
  template <class... P, class... A>
  Outgoing Pack(ViewId view, void (Owner::*handler)(P...), A&&... args) const {
    static_assert(sizeof...(P) == sizeof...(A), "a message takes exactly its handler's parameters");
    return Build(view, handler, {detail::ToValue<P>(std::forward<A>(args))...});
  }
  template <class... P, class... A>
  Outgoing Pack(ViewId view, void (Owner::*handler)(Sender, P...), A&&... args) const {
    static_assert(sizeof...(P) == sizeof...(A), "a message takes exactly its handler's parameters");
    return Build(view, handler, {detail::ToValue<P>(std::forward<A>(args))...});
  }

  // Every message name, in the order declared.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
  }
  bool Has(const std::string& method) const { return Find(method) != nullptr; }
  bool ViewIdFirst() const { return options_.viewIdFirst; }

 private:
  using Invoke = std::function<CallOutcome(Owner&, const NetArgs&, size_t first, ActorNr sender)>;
  struct Entry {
    std::string name;
    std::any handler;  // the member function pointer, to find the name of an outgoing call
    Invoke invoke;
  };

  template <bool TakesSender, class... P, class Handler>
  void AddEntry(std::string name, Handler handler, std::vector<ArgRange> ranges) {
    ARENA_ASSERT(!Has(name), "a message name is declared once per table");
    ARENA_ASSERT(ranges.empty() || ranges.size() == sizeof...(P), "one range per argument, or none");
    if (ranges.empty()) ranges.assign(sizeof...(P), ArgRange::Any());
    Entry e;
    e.name = std::move(name);
    e.handler = handler;
    e.invoke = [handler, ranges = std::move(ranges)](Owner& owner, const NetArgs& args, size_t first, ActorNr sender) {
      return Unpack<TakesSender, P...>(owner, handler, ranges, args, first, sender, std::index_sequence_for<P...>{});
    };
    entries_.push_back(std::move(e));
  }

  template <bool TakesSender, class... P, class Handler, size_t... I>
  static CallOutcome Unpack(Owner& owner, Handler handler, const std::vector<ArgRange>& ranges, const NetArgs& args,
                            size_t first, ActorNr sender, std::index_sequence<I...>) {
    if (args.size() != first + sizeof...(P)) return CallOutcome::WrongArguments;
    std::tuple<detail::Plain<P>...> values;
    CallOutcome outcome = CallOutcome::Handled;
    // Stops at the first argument that fails (&& short-circuits left to right).
    const bool ok =
        ((outcome = detail::Read(args[first + I], ranges[I], std::get<I>(values)), outcome == CallOutcome::Handled) &&
         ...);
    if (!ok) return outcome;
    if constexpr (TakesSender) {
      (owner.*handler)(Sender{sender}, std::get<I>(values)...);
    } else {
      (void)sender;
      (owner.*handler)(std::get<I>(values)...);
    }
    return CallOutcome::Handled;
  }

  CallOutcome Run(Owner& owner, const std::string& method, const NetArgs& args, ActorNr sender, ViewId receiver) const {
    const Entry* e = Find(method);
    if (!e) return CallOutcome::UnknownMessage;
    size_t first = 0;
    if (options_.viewIdFirst) {
      const auto* id = args.empty() ? nullptr : std::get_if<int32_t>(&args[0]);
      if (!id) return CallOutcome::WrongArguments;
      if (*id != receiver) return CallOutcome::WrongView;
      first = 1;
    }
    return e->invoke(owner, args, first, sender);
  }

  template <class Handler>
  Outgoing Build(ViewId view, Handler handler, std::initializer_list<NetValue> values) const {
    Outgoing out;
    for (const Entry& e : entries_) {
      const Handler* h = std::any_cast<Handler>(&e.handler);
      if (h && *h == handler) out.method = e.name;
    }
    ARENA_ASSERT(!out.method.empty(), "the handler of an outgoing call is declared in the table");
    // Built in place: GCC 12 for ARM64 warns (falsely) about a moved-from temporary variant.
    if (options_.viewIdFirst) out.args.emplace_back(std::in_place_type<int32_t>, static_cast<int32_t>(view));
    out.args.insert(out.args.end(), values.begin(), values.end());
    return out;
  }

  const Entry* Find(const std::string& method) const {
    for (const Entry& e : entries_)
      if (e.name == method) return &e;
    return nullptr;
  }

  Options options_;
  std::vector<Entry> entries_;
};

}  // namespace arena::net
