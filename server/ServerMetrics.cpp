/*
 * Gives drop reasons their names and abuse weights, and turns the counters of a room server into
 * totals and a text report. The counters are raised elsewhere; apart from the gauges, which the
 * caller passes in, the report reads what has been collected and resets nothing.
 */
#include "server/ServerMetrics.h"

#include <algorithm>
#include <sstream>

#include "platform/net/NetMessages.h"

namespace arena::server {

const char* DropReasonName(DropReason r) {
  switch (r) {
    case DropReason::Malformed: return "malformed";
    case DropReason::WrongPhase: return "wrong-phase";
    case DropReason::NotInRoom: return "not-in-room";
    case DropReason::RateLimited: return "rate-limited";
    case DropReason::Oversized: return "oversized";
    case DropReason::ViewOutOfRange: return "view-out-of-range";
    case DropReason::ViewInUse: return "view-in-use";
    case DropReason::TooManyViews: return "too-many-views";
    case DropReason::UnknownView: return "unknown-view";
    case DropReason::NotOwner: return "not-owner";
    case DropReason::BufferFull: return "buffer-full";
    case DropReason::FragmentCommand: return "fragment-command";
    case DropReason::TooManyFromAddress: return "too-many-from-address";
    case DropReason::EmptySend: return "empty-send";
    case DropReason::SequenceAhead: return "sequence-ahead";
    case DropReason::ConnectWithoutCookie: return "connect-without-cookie";
    case DropReason::BadChallenge: return "bad-challenge";
    case DropReason::HalfOpenTimeout: return "half-open-timeout";
    case DropReason::ServerFull: return "server-full";
    case DropReason::SendQueueFull: return "send-queue-full";
    case DropReason::RejoinRefused: return "rejoin-refused";
    case DropReason::Count: break;
  }
  // Reached for Count and for values outside the enum.
  return "?";
}

// A weight of 0 means the drop is counted but leaves the sender's score alone. Both such reasons
// can befall a well-behaved client whose message crosses a leave or a destroy.
double DropAbuseWeight(DropReason r) {
  return (r == DropReason::NotInRoom || r == DropReason::UnknownView) ? 0.0 : 1.0;
}

// Malformed messages are already in drops_ once, so the breakdown by wire error is not added.
uint64_t ServerMetrics::TotalDrops() const {
  uint64_t n = 0;
  for (auto d : drops_) n += d;
  return n;
}

uint64_t ServerMetrics::TotalMessagesOut() const {
  uint64_t n = 0;
  for (auto d : msgsOut_) n += d;
  return n;
}

uint64_t ServerMetrics::TotalBytesOut() const {
  uint64_t n = 0;
  for (auto d : bytesOut_) n += d;
  return n;
}

namespace {
// Takes its own copy, because sorting must not disturb the order of the stored samples, whose
// oldest half is discarded when they are full.
std::string Percentiles(std::vector<uint32_t> v) {
  if (v.empty()) return "none";
  std::sort(v.begin(), v.end());
  // Picks a sample without interpolating: of 10 samples, p50 is index 5 and p99 is index 9. The
  // min keeps the index within the vector.
  auto at = [&v](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
  std::ostringstream out;
  out << "p50=" << at(0.50) << " p90=" << at(0.90) << " p99=" << at(0.99) << " max=" << v.back();
  return out.str();
}
}  // namespace

std::string ServerMetrics::Report(const ServerGauges& g) const {
  std::ostringstream out;
  out << "peers=" << g.peers << " rooms=" << g.rooms << " cached_objects=" << g.cachedObjects
      << " buffered_calls=" << g.bufferedCalls << " buffered_bytes=" << g.bufferedBytes
      << " abuse_disconnects=" << abuseDisconnects_ << " connect_challenges=" << challenges_ << " held=" << g.held
      << " rejoins=" << rejoins_ << " holds_given_up=" << holdsGivenUp_ << "\n";
  auto traffic = [&out](const char* label, const auto& msgs, const auto& bytes) {
    out << label;
    bool any = false;
    // Incoming types are counted before decoding, so a byte that is no known type can appear here,
    // as "unknown".
    for (size_t t = 0; t < 256; ++t) {
      if (msgs[t] == 0) continue;
      const char* name = net::MsgTypeName(uint8_t(t));
      out << ' ' << (name ? name : "unknown") << '=' << msgs[t] << '/' << bytes[t] << 'B';
      any = true;
    }
    if (!any) out << " none";
    out << "\n";
  };
  traffic("in:", msgsIn_, bytesIn_);
  traffic("out:", msgsOut_, bytesOut_);
  out << "drops:";
  bool any = false;
  for (size_t r = 0; r < drops_.size(); ++r) {
    if (drops_[r] == 0) continue;
    out << ' ' << DropReasonName(DropReason(r)) << '=' << drops_[r];
    any = true;
  }
  // Breaks the malformed total down by error, skipping index 0. CountMalformed raises both
  // counters, so any is already true whenever this loop prints something.
  for (size_t e = 1; e < malformed_.size(); ++e) {
    if (malformed_[e] == 0) continue;
    out << " malformed." << net::WireErrorName(net::WireError(e)) << '=' << malformed_[e];
  }
  if (!any) out << " none";
  out << "\nrtt_ms: " << Percentiles(rttMs_) << "\nloop_us: " << Percentiles(loopUs_) << "\n";
  return out.str();
}

}  // namespace arena::server
