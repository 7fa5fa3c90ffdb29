// Fuzzes the server's message decoder and the server behind it: arbitrary bytes are decoded
// (a valid decode must re-encode to the same bytes), run through the datagram fragment filter,
// and delivered to a room server from a client that is already in a room.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/net/NetCodec.h"
#include "server/FragmentFilter.h"
#include "server/LoopbackNetwork.h"

using namespace arena;
using namespace arena::net;

namespace {

std::vector<uint8_t> Bytes(const auto& m) {
  std::vector<uint8_t> b;
  NetCodec::Encode(m, b, kMaxServerMessageBytes);
  return b;
}

void CheckRoundTrip(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  ClientMessage cm;
  if (NetCodec::DecodeClient(in, cm) == WireError::Ok) {
    std::vector<uint8_t> again;
    WireError e = std::visit([&again](const auto& m) { return NetCodec::EncodeClient(m, again); }, cm);
    if (e != WireError::Ok || again != std::vector<uint8_t>(in.begin(), in.end())) std::abort();
  }
  ServerMessage sm;
  if (NetCodec::DecodeServer(in, sm) == WireError::Ok) {
    std::vector<uint8_t> again;
    WireError e = std::visit([&again](const auto& m) { return NetCodec::EncodeServer(m, again); }, sm);
    if (e != WireError::Ok || again != std::vector<uint8_t>(in.begin(), in.end())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckRoundTrip(data, size);
  (void)server::FragmentFilter::ShouldDrop(data, size);

  server::LoopbackNetwork net({});
  auto owner = net.NewTransport();
  auto fuzzer = net.NewTransport();
  owner->Connect("", 0);
  fuzzer->Connect("", 0);
  net.Advance(20);
  MsgHello hello;
  owner->Send(Channel::Control, Bytes(hello));
  fuzzer->Send(Channel::Control, Bytes(hello));
  MsgCreateRoom create;
  create.props = {{"k", NetValue(1)}};
  create.lobbyKeys = {"k"};
  owner->Send(Channel::Control, Bytes(create));
  owner->Flush();
  net.Advance(20);
  MsgJoinRandom join;
  fuzzer->Send(Channel::Control, Bytes(join));
  MsgInstantiate inst;
  inst.body.viewIds = {1001};
  inst.body.templateName = "T";
  owner->Send(Channel::Room, Bytes(inst));
  owner->Flush();
  fuzzer->Flush();
  net.Advance(20);
  // The fuzz input, as one message and as a stream of length-prefixed messages.
  fuzzer->Send(Channel::Room, std::span<const uint8_t>(data, size));
  for (size_t pos = 0; pos + 1 < size;) {
    size_t n = std::min<size_t>(data[pos], size - pos - 1);
    fuzzer->Send(Channel::Room, std::span<const uint8_t>(data + pos + 1, n));
    pos += 1 + n;
  }
  fuzzer->Flush();
  net.Advance(50);
  // Both close without leaving: their places are held, then given up.
  fuzzer.reset();
  owner.reset();
  net.Advance(50 + uint32_t(kRejoinHoldMs));
  if (net.Server().PeerCount() != 0 || net.Server().RoomCount() != 0) std::abort();
  return 0;
}
