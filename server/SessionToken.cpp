/*
 * Makes random session tokens and compares them. Creation prefers getrandom and falls back to
 * /dev/urandom, and yields either a full-length token or an empty one.
 */
#include "server/SessionToken.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>

#include "platform/net/NetLimits.h"

namespace arena::server {

namespace {
bool FillFromUrandom(uint8_t* out, size_t n) {
  FILE* f = std::fopen("/dev/urandom", "rb");
  if (!f) return false;
  size_t got = std::fread(out, 1, n, f);
  std::fclose(f);
  return got == n;
}
}  // namespace

std::vector<uint8_t> NewSessionToken() {
  std::vector<uint8_t> token(net::kSessionTokenBytes);
  size_t filled = 0;
  while (filled < token.size()) {
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // continues from what is already filled.
    ssize_t r = getrandom(token.data() + filled, token.size() - filled, 0);
    if (r > 0) {
      filled += size_t(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  // The fallback rewrites the whole token from its first byte, and a short read empties it, so a
  // partly random token never gets out.
  if (filled < token.size() && !FillFromUrandom(token.data(), token.size())) token.clear();
  return token;
}

bool SameSessionToken(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  // The length check also makes two empty tokens unequal, so a failed creation matches nothing.
  if (a.size() != net::kSessionTokenBytes || b.size() != net::kSessionTokenBytes) return false;
  uint8_t diff = 0;
  // Gathers the differences of every byte instead of returning at the first: 0x12 against 0x13
  // leaves bit 0 set for good.
  for (size_t i = 0; i < a.size(); ++i) diff |= uint8_t(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace arena::server
