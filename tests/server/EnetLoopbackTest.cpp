// The service over real ENet sockets on loopback: the arena-server program with two clients,
// the embedded-server fallback of the connector, and the fragment filter of the server host.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/NetConnector.h"
#include "platform/net/ConnectChallenge.h"
#include "platform/net/EnetClientTransport.h"
#include "platform/net/EnetLibrary.h"
#include "server/EnetServerHost.h"
#include "server/FragmentFilter.h"
#include "tests/server/NetWorld.h"

// Drives the server in three forms and judges it by what clients observe. One test group spawns
// the program as a child with its output in a log file, talks to it over UDP or signals, and reads
// the log once the child has exited. The connector tests let a connector bring up a server that
// the test itself does not service. The host tests run the server object and its clients in one
// thread, so each wait must pump both sides in turn. Waits are bounded by wall-clock deadlines, so
// a lost datagram or a stuck server ends in a failed check, not a hang.
extern char** environ;

namespace arena::test {
namespace {

// Binds to port 0 so that the kernel picks an unused port, then reads the choice back. The socket
// is closed before returning, because the server must be able to bind the same number; the port is
// therefore free at that moment but not reserved.
uint16_t FreeUdpPort() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  // Overwrites addr with the bound address; the port in it is in network byte order, hence the
  // ntohs on return.
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Calls `pump` until `done` holds or the deadline passes (real sockets: wall-clock bound).
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, int timeoutMs = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The deadline is tested between rounds, so a pump or done that blocks, such as a probe with its
  // own timeout, can run past it by the length of one call.
  while (std::chrono::steady_clock::now() < until) {
    pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look, for a condition that became true during the final sleep; it also means a
  // timeout of 0 still evaluates done once.
  return done();
}

// A plain handle with no destructor: whoever calls Spawn has to end the child and reap it through
// WaitExit. Log() reads the file afresh on each call, and gives an empty string if the file can't
// be opened.
struct SpawnedServer {
  pid_t pid = -1;
  std::string logPath;
  std::string Log() const {
    std::ifstream in(logPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Starts the program with stdout and stderr in a log file and returns without waiting for it to be
// ready. A caller that needs the port to answer must probe for it.
SpawnedServer Spawn(const std::vector<std::string>& args) {
  static int counter = 0;
  SpawnedServer s;
  // The process id keeps parallel test processes apart in a shared temp directory, and the counter
  // keeps apart the servers spawned by one process.
  s.logPath =
      testing::TempDir() + "arena-server-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, s.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added: descriptor 1 must already be the log when it is
  // copied to 2, or stderr would go to the test's own stdout.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> all{ARENA_SERVER_PATH};
  all.insert(all.end(), args.begin(), args.end());
  // argv holds pointers into the strings of `all`, so `all` must not change or go away before
  // posix_spawn returns. The list starts with the program path and must end in a null pointer.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A non-fatal check, since gtest's ASSERT macros can't be used in a function that returns a
  // value.
  EXPECT_EQ(posix_spawn(&s.pid, ARENA_SERVER_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return s;
}

// The exit code, -1 for a signal death, -2 if it had to be killed after 5 s.
int WaitExit(pid_t pid) {
  int status = 0;
  // 500 polls, 10 ms apart, give the 5 s limit. With WNOHANG, waitpid returns 0 while the child
  // still runs and its pid once it has been reaped.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  // SIGKILL can't be ignored, so this blocking wait ends soon, and it reaps the child so that no
  // zombie is left.
  waitpid(pid, &status, 0);
  return -2;
}

TEST(ArenaServerProgram, HelpDocumentsEveryFlagAndBadFlagsAreRefused) {
  SpawnedServer s = Spawn({"--help"});
  EXPECT_EQ(WaitExit(s.pid), 0);
  std::string log = s.Log();
  for (const char* flag : {"--port", "--bind", "--max-rooms", "--max-peers", "--stats-interval", "--help"})
    EXPECT_NE(log.find(flag), std::string::npos) << flag;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // One case for each kind of refusal: a value above the 16-bit port range, a value below the
  // minimum, a flag that ends the line without its value, and a name the parser doesn't know.
  const Case cases[] = {
      {{"--port", "99999"}, "bad value for --port"},
      {{"--max-peers", "0"}, "bad value for --max-peers"},
      {{"--stats-interval"}, "missing value after --stats-interval"},
      {{"--frobnicate", "1"}, "unknown flag --frobnicate"},
  };
  for (const Case& c : cases) {
    SpawnedServer bad = Spawn(c.args);
    // A server that accepted the flag would keep running and give -2 after 5 s, and a crash gives
    // -1, so neither can pass for the refusal code 2.
    EXPECT_EQ(WaitExit(bad.pid), 2) << c.message;
    EXPECT_NE(bad.Log().find(c.message), std::string::npos) << bad.Log();
  }
}

// Two clients, each on its own thread, play through the arena-server program over loopback:
// both matchmake into one room, each instantiates its fighter, streams its state and calls
// the other's view. The server prints metrics on its interval and on SIGUSR1 and shuts down
// cleanly on SIGTERM.
struct ClientScript {
  // The test sets the name before the thread starts. The other fields are results that one thread
  // writes and the test reads after join, so they need no lock.
  std::string name;
  std::string room;
  ViewId mine = 0;
  ViewId theirs = 0;
  size_t statesFromOther = 0;
  float lastState = 0;
  bool gotCall = false;
  bool finished = false;
  // Stays empty unless RunClient returns early; the text then says which stage was not reached.
  std::string failure;
};

// `first` matchmakes at once and raises `roomReady` once its room exists; the other waits for
// that (two simultaneous failed random joins would create two rooms).
void RunClient(uint16_t port, ClientScript& s, bool first, std::atomic<bool>& roomReady, std::atomic<int>& done) {
  TestPeer p(NetClient::Clock{}, std::make_unique<EnetClientTransport>(), "127.0.0.1", port, s.name);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  // Services the client, naps, and reports whether the shared 8 s deadline still lies ahead. All
  // the waits below use it, so once time is up each remaining loop ends after a single step.
  auto step = [&] {
    p.client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return std::chrono::steady_clock::now() < deadline;
  };
  // Keeps servicing the connection while it waits, so the link stays alive until the first client
  // has its room.
  while (!first && step() && !roomReady.load()) {
  }
  p.Matchmake("K", 2);
  while (step() && !(p.client.InRoom() && p.client.PlayerCount() == 2)) {
    // Must be raised inside the loop, while the first client is still alone: the loop waits for a
    // second player, who in turn waits for this flag.
    if (p.client.InRoom()) roomReady = true;
  }
  if (!p.client.InRoom()) return void(s.failure = std::string("not in a room: ") + p.client.StateName());
  s.room = p.client.CurrentRoom()->name;
  s.mine = p.client.Instantiate("Player/Knight", {1, 0, 0}, {0, 0, 0, 1});
  p.View(s.mine)->observed = true;
  // Makes the streams distinguishable: actor 1 sends 10 and actor 2 sends 20.
  p.View(s.mine)->stateValue = p.client.LocalActor() * 10.0f;
  ActorNr other = p.client.LocalActor() == 1 ? 2 : 1;
  // An actor's first object has the id actor * 1000 + 1, so actor 1 looks for view 2001 and actor
  // 2 for view 1001.
  s.theirs = other * 1000 + 1;
  while (step() && !p.View(s.theirs)) {
  }
  if (!p.View(s.theirs)) return void(s.failure = "the other's object never arrived");
  p.client.Call(s.theirs, "SetCountKilled", CallTarget::Others, {NetValue(std::string(s.name))});
  // The other client calls its view of our object, so the call arrives here on `mine`. For actor 1
  // the text is "call SetCountKilled view 1001 from 2".
  std::string expected = "call SetCountKilled view " + std::to_string(s.mine) + " from " + std::to_string(other);
  while (step() && !(p.With(expected).size() == 1 && p.View(s.theirs)->received.size() >= 5)) {
  }
  // Evaluated again after the loop, because the loop also ends at the deadline; a duplicate call
  // fails here just as a missing one does.
  s.gotCall = p.With(expected).size() == 1;
  s.statesFromOther = p.View(s.theirs)->received.size();
  if (s.statesFromOther) s.lastState = p.View(s.theirs)->received.back().second;
  // Keep serving until both are done, so the other still gets our stream.
  done.fetch_add(1);
  // If the other client returned early, the count never reaches 2 and the deadline ends this wait.
  while (step() && done.load() < 2) {
  }
  s.finished = true;
}

TEST(ArenaServerProgram, TwoClientsOnTwoThreadsExchangeCallsAndStreams) {
  uint16_t port = FreeUdpPort();
  SpawnedServer s = Spawn({"--port", std::to_string(port), "--stats-interval", "0.3"});
  // The child may not have bound its port yet, so probe until it answers; clients started sooner
  // could fail to connect.
  ASSERT_TRUE(PumpUntil([] {}, [&] { return net::NetConnector::Probe("127.0.0.1", port, 100); })) << s.Log();
  ClientScript a, b;
  a.name = "a";
  b.name = "b";
  std::atomic<int> done{0};
  std::atomic<bool> roomReady{false};
  // std::thread copies its arguments, so the shared objects go in by std::ref; they live in this
  // scope until both joins are done.
  std::thread ta(RunClient, port, std::ref(a), true, std::ref(roomReady), std::ref(done));
  std::thread tb(RunClient, port, std::ref(b), false, std::ref(roomReady), std::ref(done));
  ta.join();
  tb.join();
  for (ClientScript* c : {&a, &b}) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(c->failure, "");
    EXPECT_TRUE(c->finished);
    EXPECT_TRUE(c->gotCall);
    EXPECT_GE(c->statesFromOther, 5u);
  }
  EXPECT_EQ(a.room, b.room);
  // Integer division recovers the actor number from the view id: 2001 / 1000 is 2, times 10 gives
  // the 20 that actor 2 streams.
  EXPECT_EQ(a.lastState, b.mine / 1000 * 10.0f) << "a reads b's stream";
  EXPECT_EQ(b.lastState, a.mine / 1000 * 10.0f) << "b reads a's stream";

  kill(s.pid, SIGUSR1);
  // Longer than the 0.3 s interval, so a periodic print falls due and the SIGUSR1 is handled
  // before SIGTERM arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kill(s.pid, SIGTERM);
  EXPECT_EQ(WaitExit(s.pid), 0);
  // Read after the exit, so the shutdown line and any output flushed at the end are in the file.
  std::string log = s.Log();
  EXPECT_NE(log.find("arena-server metrics"), std::string::npos) << log;
  EXPECT_NE(log.find("StateRelayed="), std::string::npos) << log;
  EXPECT_NE(log.find("Called="), std::string::npos) << log;
  EXPECT_NE(log.find("shutting down"), std::string::npos) << log;
}

// With no server on the port, the first connector starts the embedded one; a second
// connector (a second game instance) finds it and joins the same room.
TEST(NetConnector, StartsTheEmbeddedServerWhenNothingAnswersAndASecondInstanceJoinsIt) {
  uint16_t port = FreeUdpPort();
  net::NetConnector::Options options;
  options.defaultPort = port;
  options.probeTimeoutMs = 150;
  // Declared before the peers and so destroyed after them: the connector that runs the embedded
  // server outlives both clients.
  net::NetConnector first, second;
  auto a = std::make_unique<TestPeer>(NetClient::Clock{}, nullptr, "", 0, "a");
  auto b = std::make_unique<TestPeer>(NetClient::Clock{}, nullptr, "", 0, "b");
  std::string note;
  ASSERT_EQ(first.Connect(a->client, options, note), NetClient::Status::Ok);
  EXPECT_TRUE(first.EmbeddedRunning());
  EXPECT_NE(note.find("started the embedded server"), std::string::npos) << note;
  ASSERT_EQ(second.Connect(b->client, options, note), NetClient::Status::Ok);
  EXPECT_FALSE(second.EmbeddedRunning()) << note;
  // Services the clients alone; the embedded server has to make progress without help from this
  // loop.
  auto pump = [&] {
    a->client.Service();
    b->client.Service();
  };
  a->Matchmake("K", 2);
  // b must not matchmake before a has its room, or each could end up creating its own.
  ASSERT_TRUE(PumpUntil(pump, [&] { return a->client.InRoom(); }));
  b->Matchmake("K", 2);
  ASSERT_TRUE(PumpUntil(pump, [&] { return b->client.InRoom(); }));
  EXPECT_EQ(a->client.CurrentRoom()->name, b->client.CurrentRoom()->name);
}

TEST(NetConnector, ServerFlagIsParsedAndABadOneIsRefused) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  };
  // Port 1 is the lowest accepted. The refused ones lack a colon, a host or a port, exceed 65535,
  // have trailing characters after the digits, or name port 0.
  const Case cases[] = {
      {"example.org:7000", true, "example.org", 7000},
      {"127.0.0.1:1", true, "127.0.0.1", 1},
      {"nohost", false, "", 0},
      {":7000", false, "", 0},
      {"h:", false, "", 0},
      {"h:70000", false, "", 0},
      {"h:12x", false, "", 0},
      {"h:0", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host, error;
    uint16_t port = 0;
    EXPECT_EQ(net::NetConnector::ParseHostPort(c.text, host, port, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  net::NetConnector connector;
  NetClient client;
  std::string note;
  net::NetConnector::Options options;
  // The same refusal seen through Connect: text without a port gives InvalidArgument, and the note
  // names the expected form.
  options.server = "bad";
  EXPECT_EQ(connector.Connect(client, options, note), NetClient::Status::InvalidArgument);
  EXPECT_NE(note.find("HOST:PORT"), std::string::npos);
}

TEST(NetClient, NothingAnsweringGivesExceptionOnConnect) {
  // The port was just released, so nothing listens on it, and the transport's 300 ms limit ends
  // the attempt well inside the 5 s bound.
  uint16_t port = FreeUdpPort();
  TestPeer p(NetClient::Clock{}, std::make_unique<EnetClientTransport>(300), "127.0.0.1", port, "a");
  ASSERT_TRUE(PumpUntil([&] { p.client.Service(); },
                        [&] { return p.client.State() == NetClient::ClientState::Disconnected; }, 5000));
  EXPECT_TRUE(p.Has("disconnected ExceptionOnConnect"));
}

// ENet fragments any packet over the MTU. The server drops such datagrams before ENet
// reads them: the oversized message never arrives, and the drops are counted.
TEST(EnetServerHost, FragmentCommandsFromClientsAreDroppedBeforeEnet) {
  server::EnetServerHost::Options o;
  o.port = 0;
  server::EnetServerHost host(o);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  net::EnsureEnetInitialized();
  ENetHost* client = enet_host_create(nullptr, 1, 3, 0, 0);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = host.Port();
  uint32_t cookie = 0;
  // The server runs in this same thread, so the callback has to service it while FetchCookie
  // waits; otherwise the request would go unanswered until the timeout.
  ASSERT_TRUE(net::ConnectChallenge::FetchCookie(client, address.host, address.port, 2000, cookie,
                                                 [&] { host.ServiceOnce(0); }));
  // The cookie travels as the data value of ENet's connect command.
  ENetPeer* peer = enet_host_connect(client, &address, 3, cookie);
  bool connected = false;
  auto pump = [&] {
    host.ServiceOnce(0);
    ENetEvent e;
    while (enet_host_service(client, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      // ENet hands a received packet over to the caller, who must destroy it.
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
  };
  ASSERT_TRUE(PumpUntil(pump, [&] { return connected; }));
  // At ENet's default MTU of about 1,400 bytes, 4,000 bytes make three fragments. The content is
  // filled with the Hello type, so a reassembled message would show up in the Hello count below.
  std::vector<uint8_t> big(4000, uint8_t(net::MsgType::Hello));
  enet_peer_send(peer, 0, enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_RELIABLE));
  std::vector<uint8_t> bigUnreliable(3000, uint8_t(net::MsgType::Hello));
  // Without this flag ENet would send an oversized unreliable packet as reliable fragments, and
  // the unreliable fragment command would go untested.
  enet_peer_send(peer, 2,
                 enet_packet_create(bigUnreliable.data(), bigUnreliable.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT));
  PumpUntil(
      pump, [&] { return host.FragmentDrops() >= 3; }, 3000);
  // A lower bound, as ENet resends unacknowledged reliable fragments and each resend can add to
  // the count.
  EXPECT_GE(host.FragmentDrops(), 3u);
  EXPECT_EQ(host.Server().Metrics().MessagesIn(uint8_t(net::MsgType::Hello)), 0u) << "nothing reassembled";
  EXPECT_EQ(host.Server().Metrics().Drops(server::DropReason::FragmentCommand), host.FragmentDrops());
  // Resetting forgets the connection locally without notifying the server; it comes before the
  // host that owns the peer is destroyed.
  enet_peer_reset(peer);
  enet_host_destroy(client);
}

TEST(EnetServerHost, ConnectionsPerAddressAreCapped) {
  server::EnetServerHost::Options o;
  o.maxPeersPerAddress = 2;
  server::EnetServerHost host(o);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  std::vector<std::unique_ptr<TestPeer>> clients;
  for (const char* name : {"a", "b", "c"}) {
    clients.push_back(std::make_unique<TestPeer>(NetClient::Clock{}, std::make_unique<EnetClientTransport>(1000),
                                                 "127.0.0.1", host.Port(), name));
  }
  auto pump = [&] {
    host.ServiceOnce(0);
    for (auto& c : clients) c->client.Service();
  };
  // Doesn't care which client is refused, just that two are connected and one has been turned
  // away, which accounts for all three.
  auto settled = [&] {
    int connected = 0, refused = 0;
    for (auto& c : clients) {
      connected += c->client.IsConnected();
      refused += c->client.State() == NetClient::ClientState::Disconnected;
    }
    return connected == 2 && refused == 1;
  };
  EXPECT_TRUE(PumpUntil(pump, settled, 5000));
  EXPECT_EQ(host.Server().PeerCount(), 2u);
}

// An ENet connection that can go dead as a lost link does: after Drop() nothing more goes
// through it (its ENet host is no longer serviced, so the server hears nothing until its own
// timeout) and the client sees a timeout. Fresh() makes the next one the same way.
class DroppableTransport final : public ClientTransport {
 public:
  using Graveyard = std::vector<std::unique_ptr<ClientTransport>>;
  // Keeps a reference to the graveyard, which must outlive this transport and those made by
  // Fresh().
  DroppableTransport(std::unique_ptr<ClientTransport> inner, Graveyard& graveyard)
      : inner_(std::move(inner)), graveyard_(graveyard) {}
  bool Connect(const std::string& host, uint16_t port) override { return inner_ && inner_->Connect(host, port); }
  void Send(Channel channel, std::span<const uint8_t> bytes) override {
    if (inner_) inner_->Send(channel, bytes);
  }
  void Flush() override {
    if (inner_) inner_->Flush();
  }
  // Reports the drop once: the flag is cleared first, and later polls return false because inner_
  // is null by then. timedOut marks the event as a lost link.
  bool Poll(Event& out) override {
    if (dropped_) {
      dropped_ = false;
      out = Event{};
      out.type = Event::Type::Disconnected;
      out.timedOut = true;
      return true;
    }
    return inner_ && inner_->Poll(out);
  }
  void Disconnect() override {
    if (inner_) inner_->Disconnect();
  }
  uint32_t RoundTripMs() const override { return inner_ ? inner_->RoundTripMs() : 0; }
  std::unique_ptr<ClientTransport> Fresh() const override {
    return std::make_unique<DroppableTransport>(std::make_unique<EnetClientTransport>(2000), graveyard_);
  }
  void Drop() {
    // The move leaves inner_ null, which is what turns the forwarding methods into no-ops.
    graveyard_.push_back(std::move(inner_));  // kept, unserviced, until the test ends
    dropped_ = true;
  }

 private:
  std::unique_ptr<ClientTransport> inner_;
  Graveyard& graveyard_;
  bool dropped_ = false;
};

// Over real loopback: a client whose link goes dead gets back into its place before the
// server has even noticed (the new connection takes over from the old one), with the call
// it missed, and its stream reaches the other client again.
TEST(EnetServerHost, ADroppedClientRejoinsItsPlaceOverLoopback) {
  server::EnetServerHost::Options o;
  o.port = 0;
  server::EnetServerHost host(o);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;
  // Declared after the host and before the peers, so it outlives the transports that refer to it
  // and is gone before the host.
  DroppableTransport::Graveyard graveyard;
  auto make = [&] {
    return std::make_unique<DroppableTransport>(std::make_unique<EnetClientTransport>(2000), graveyard);
  };
  TestPeer a(NetClient::Clock{}, make(), "127.0.0.1", host.Port(), "a");
  TestPeer b(NetClient::Clock{}, make(), "127.0.0.1", host.Port(), "b");
  auto pump = [&] {
    host.ServiceOnce(0);
    a.client.Service();
    b.client.Service();
  };
  a.Matchmake("K", 4);
  // a must enter first: the checks below rely on it being actor 1 and master, with b as actor 2.
  ASSERT_TRUE(PumpUntil(pump, [&] { return a.client.InRoom(); }));
  b.Matchmake("K", 4);
  ASSERT_TRUE(PumpUntil(pump, [&] { return b.client.InRoom() && a.client.PlayerCount() == 2; }));
  ViewId knight = a.client.Instantiate("Player/Knight", {}, {});
  ASSERT_TRUE(PumpUntil(pump, [&] { return b.View(knight) != nullptr; }));
  a.View(knight)->observed = true;
  a.View(knight)->stateValue = 1;
  // Proves the stream works before the cut, so the later check is about recovery.
  ASSERT_TRUE(PumpUntil(pump, [&] { return !b.View(knight)->received.empty(); }));

  dynamic_cast<DroppableTransport*>(a.client.Transport())->Drop();
  // Sent while a has no link, so a can see it only if the call is delivered to it after the
  // rejoin.
  b.client.Call(knight, "Hit", CallTarget::All, {NetValue(9)});
  ASSERT_TRUE(PumpUntil(
      pump, [&] { return a.Has("reconnected"); }, 5000));
  EXPECT_TRUE(a.Has("reconnecting"));
  EXPECT_EQ(a.client.LocalActor(), 1);
  EXPECT_TRUE(a.client.IsMasterClient()) << "the server had not noticed: nothing changed hands";
  // Set after the reconnect and different from the earlier 1, so b can read a 6 only if it came
  // over the new connection.
  a.View(knight)->stateValue = 6;
  ASSERT_TRUE(PumpUntil(
      pump, [&] { return !b.View(knight)->received.empty() && b.View(knight)->received.back().second == 6.0f; }));
  // Exactly one: the missed call is neither lost nor delivered twice.
  EXPECT_EQ(std::count(a.events.begin(), a.events.end(), "call Hit view " + std::to_string(knight) + " from 2 9"), 1);
  EXPECT_FALSE(b.Has("player-left 1"));
  EXPECT_EQ(b.client.PlayerCount(), 2u);
  EXPECT_EQ(host.Server().Metrics().Drops(server::DropReason::RejoinRefused), 0u);
}

TEST(FragmentFilter, WalksCommandsLikeEnet) {
  // Builds one ENet command: a four-byte header of command number, channel 0 and big-endian
  // sequence number 1, followed by the body.
  auto command = [](uint8_t number, std::vector<uint8_t> body) {
    // Sized at once: GCC 12 for ARM64 warns (falsely) of an overflow in inserting an empty body.
    std::vector<uint8_t> c(4 + body.size(), 0);
    c[0] = number;
    c[3] = 1;
    std::copy(body.begin(), body.end(), c.begin() + 4);
    return c;
  };
  // The top bit of the first byte says that a two-byte sent time follows the peer id, so the
  // commands begin at offset 4 instead of 2.
  std::vector<uint8_t> header{0x80, 0x00, 0x12, 0x34};  // sent-time flag set
  // 0x80 is the acknowledge flag, which has to be masked off to find the command number. The body
  // holds the length 3 and three bytes, so the command takes 4 + 2 + 3 = 9 bytes and the next one
  // starts at offset 13.
  std::vector<uint8_t> reliable = command(ENET_PROTOCOL_COMMAND_SEND_RELIABLE | 0x80, {0, 3, 'a', 'b', 'c'});
  std::vector<uint8_t> ping = command(ENET_PROTOCOL_COMMAND_PING, {});
  // A fragment command has 20 bytes after its header; all zero here, so it claims no data.
  std::vector<uint8_t> fragment = command(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT, std::vector<uint8_t>(20, 0));
  auto join = [&](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out = header;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> datagram;
    bool drop;
  };
  std::vector<uint8_t> compressed = join({ping});
  // 0x40 is the header's compressed flag. The walk can't read commands in compressed bytes, so the
  // datagram is to be dropped although it holds just a ping.
  compressed[0] |= 0x40;
  // Claims 65,535 bytes of data but carries one. The walk must stop there without reading past the
  // end, so the fragment behind it is not reached and the datagram is let through.
  std::vector<uint8_t> lying = join({command(ENET_PROTOCOL_COMMAND_SEND_RELIABLE, {0xFF, 0xFF, 'a'}), fragment});
  const Case cases[] = {
      {"reliable and ping", join({reliable, ping}), false},
      {"fragment after a reliable", join({reliable, fragment}), true},
      {"unreliable fragment",
       join({command(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT, std::vector<uint8_t>(20, 0))}), true},
      {"compressed", compressed, true},
      {"length past the end (ENet stops there too)", lying, false},
      {"empty", {}, false},
  };
  // For the empty case data() may be null, so the filter must go by the size before it reads
  // anything.
  for (const Case& c : cases)
    EXPECT_EQ(server::FragmentFilter::ShouldDrop(c.datagram.data(), c.datagram.size()), c.drop) << c.name;
}

}  // namespace
}  // namespace arena::test
