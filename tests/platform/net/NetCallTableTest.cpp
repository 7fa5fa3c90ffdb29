// The typed call binding: arguments reach the handler as its own parameter types, vectors and
// quaternions as such; a call of another shape or with a value out of its range is dropped and
// counted; a handler may take the server-stamped sender; outgoing calls come from the same table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/World.h"
#include "platform/net/NetCallTable.h"

namespace arena::test {
namespace {

using namespace arena::net;

// The handlers record what reached them, and hits counts the handlers that ran, except that a
// dropped call must leave it at 0.
struct Receiver {
  int hits = 0;
  // Lies outside the 0 to 100 range of SetKills, so it cannot be mistaken for a delivered value.
  int kills = -1;
  std::string name;
  bool flag = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  ActorNr sender = 0;

  void Ping() { ++hits; }
  void SetKills(int value) {
    kills = value;
    ++hits;
  }
  void Named(const std::string& n, bool f) {
    name = n;
    flag = f;
    ++hits;
  }
  void Place(const glm::vec3& p, const glm::quat& q, float) {
    position = p;
    rotation = q;
    ++hits;
  }
  // The sender comes from the dispatcher and not from the argument list, so a caller passes just
  // the value.
  void MasterOnly(Sender from, int value) {
    sender = from.actor;
    kills = value;
    ++hits;
  }

  // Built once on first use and shared by the tests; it holds no receiver, which is passed to each
  // Dispatch instead.
  static const CallTable<Receiver>& Table() {
    static const CallTable<Receiver> table = [] {
      // With this option the first argument of a call is the view id. It is compared with the
      // expected view and is not handed to the handler.
      CallTable<Receiver> t({.viewIdFirst = true});
      t.Add("Ping", &Receiver::Ping);
      // Both ends belong to the range: the cases below accept 100 and refuse 101 and -1.
      t.Add("SetKills", &Receiver::SetKills, {ArgRange::Between(0, 100)});
      t.Add("Named", &Receiver::Named, {ArgRange::Length(8), ArgRange::Any()});
      // A range on a vector or quaternion applies to its components, so {1, 2000, 3} fails on y
      // alone. The bound of 1.01 lets a slightly overlong quaternion component pass, while a
      // component of 2 is refused. Any sets no limits for the float but still refuses NaN.
      t.Add("Place", &Receiver::Place,
            {ArgRange::Between(-1000, 1000), ArgRange::Between(-1.01, 1.01), ArgRange::Any()});
      // The list has one range because the sender takes no slot in it.
      t.Add("MasterOnly", &Receiver::MasterOnly, {ArgRange::Between(0, 9)});
      return t;
    }();
    return table;
  }
};

constexpr ViewId kView = 1001;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Case {
  const char* what;
  std::string method;
  NetArgs args;
  CallOutcome outcome;
};

class NetCallTableTest : public ::testing::TestWithParam<Case> {};

TEST_P(NetCallTableTest, ArgumentsAreUnpackedOrTheCallIsDroppedAndCounted) {
  const Case& c = GetParam();
  // The counters belong to the current world, so a fresh one starts them at zero and the sums
  // below can be exact.
  World world;  // counters of its own
  World* previous = World::MakeCurrent(&world);
  Receiver r;
  EXPECT_EQ(Receiver::Table().Dispatch(r, c.method, c.args, 3, kView), c.outcome) << c.what;
  EXPECT_EQ(r.hits, c.outcome == CallOutcome::Handled ? 1 : 0) << c.what;
  const CallCounters& counters = CallCounters::Current();
  // Exactly one counter may move for one call, whether it was handled or dropped.
  EXPECT_EQ(counters.handled + counters.Dropped(), 1u) << c.what;
  EXPECT_EQ(counters.Dropped(), c.outcome == CallOutcome::Handled ? 0u : 1u) << c.what;
  // Has to run before the local world is destroyed, or the current world would dangle. The checks
  // above are EXPECTs, which do not return early, so a failed one cannot skip this line.
  World::MakeCurrent(previous);
}

// The argument cases separate shape from value: 1001.0f is refused as a view id and 3.0f as an int
// although the numbers would fit, and three loose floats do not make a vector. "Annabelle" has
// nine characters against a limit of eight.
INSTANTIATE_TEST_SUITE_P(
    Table, NetCallTableTest,
    ::testing::Values(
        Case{"no arguments", "Ping", {kView}, CallOutcome::Handled},
        Case{"an int in range", "SetKills", {kView, 100}, CallOutcome::Handled},
        Case{"string and bool", "Named", {kView, std::string("Ann"), true}, CallOutcome::Handled},
        Case{"vector and quaternion", "Place", {kView, Vec3{1, 2, 3}, Quat{0, 0, 0, 1}, 0.5f}, CallOutcome::Handled},
        Case{"with the sender", "MasterOnly", {kView, 4}, CallOutcome::Handled},
        Case{"unknown name", "Pong", {kView}, CallOutcome::UnknownMessage},
        Case{"another view", "Ping", {kView + 1}, CallOutcome::WrongView},
        Case{"no view id", "Ping", {}, CallOutcome::WrongArguments},
        Case{"view id not an int", "Ping", {1001.0f}, CallOutcome::WrongArguments},
        Case{"one argument too many", "Ping", {kView, 1}, CallOutcome::WrongArguments},
        Case{"one argument short", "Named", {kView, std::string("Ann")}, CallOutcome::WrongArguments},
        Case{"float for an int", "SetKills", {kView, 3.0f}, CallOutcome::WrongArguments},
        Case{
            "loose floats for a vector", "Place", {kView, 1.0f, 2.0f, 3.0f, Quat{}, 0.5f}, CallOutcome::WrongArguments},
        Case{"int above its range", "SetKills", {kView, 101}, CallOutcome::OutOfRange},
        Case{"int below its range", "SetKills", {kView, -1}, CallOutcome::OutOfRange},
        Case{"string too long", "Named", {kView, std::string("Annabelle"), true}, CallOutcome::OutOfRange},
        Case{
            "vector component out of range", "Place", {kView, Vec3{1, 2000, 3}, Quat{}, 0.5f}, CallOutcome::OutOfRange},
        Case{"not a unit quaternion", "Place", {kView, Vec3{}, Quat{0, 0, 0, 2}, 0.5f}, CallOutcome::OutOfRange},
        Case{"NaN in a vector", "Place", {kView, Vec3{kNaN, 0, 0}, Quat{}, 0.5f}, CallOutcome::OutOfRange},
        Case{"NaN float without a range", "Place", {kView, Vec3{}, Quat{}, kNaN}, CallOutcome::OutOfRange},
        Case{"sender handler out of range", "MasterOnly", {kView, 10}, CallOutcome::OutOfRange}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      // Test names may hold just letters, digits and underscores, so "an int in range" becomes
      // "an_int_in_range". Two descriptions that end up alike would clash.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(NetCallTable, HandlersGetTypedValuesAndTheStampedSender) {
  Receiver r;
  const auto& t = Receiver::Table();
  ASSERT_EQ(t.Dispatch(r, "Place", {kView, Vec3{1, 2, 3}, Quat{0.5f, 0.5f, 0.5f, 0.5f}, 0.0f}, 2, kView),
            CallOutcome::Handled);
  EXPECT_EQ(r.position, glm::vec3(1, 2, 3));
  EXPECT_EQ(r.rotation, glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
  ASSERT_EQ(t.Dispatch(r, "MasterOnly", {kView, 7}, 5, kView), CallOutcome::Handled);
  EXPECT_EQ(r.sender, 5);
  EXPECT_EQ(r.kills, 7);
}

TEST(NetCallTable, OutgoingCallsComeFromTheSameTableAndRoundTrip) {
  const auto& t = Receiver::Table();
  // Pack finds the name from the method pointer, so the sending side never spells it out.
  const auto place = t.Pack(kView, &Receiver::Place, glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0), 0.25f);
  EXPECT_EQ(place.method, "Place");
  ASSERT_EQ(place.args.size(), 4u);
  EXPECT_EQ(std::get<int32_t>(place.args[0]), kView);
  EXPECT_EQ(std::get<Vec3>(place.args[1]), (Vec3{4, 5, 6}));
  // The wire quaternion stores w last while the glm constructor takes it first, so the identity
  // moves its 1 from the front to the back.
  EXPECT_EQ(std::get<Quat>(place.args[2]), (Quat{0, 0, 0, 1}));
  const auto master = t.Pack(kView, &Receiver::MasterOnly, 3);  // the sender is not on the wire
  EXPECT_EQ(master.method, "MasterOnly");
  // The view id and the value.
  EXPECT_EQ(master.args.size(), 2u);

  Receiver r;
  EXPECT_EQ(t.Dispatch(r, place.method, place.args, 1, kView), CallOutcome::Handled);
  EXPECT_EQ(r.position, glm::vec3(4, 5, 6));
  // Names come back in the order of the Add calls.
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"Ping", "SetKills", "Named", "Place", "MasterOnly"}));
}

}  // namespace
}  // namespace arena::test
