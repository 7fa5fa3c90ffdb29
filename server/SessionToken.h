#pragma once
// Session tokens: what a room member shows to take its held place back after a drop.
// kSessionTokenBytes bytes from the kernel's random source (getrandom, else /dev/urandom);
// compared in constant time. A token is never logged, printed or written anywhere: the room
// keeps it in memory for the member, and the member's client in memory for the session.
#include <cstdint>
#include <span>
#include <vector>

namespace arena::server {

// A fresh token; empty when the system gives no random bytes (the member then cannot rejoin).
std::vector<uint8_t> NewSessionToken();
// True when both are the same non-empty token; the time taken does not depend on where they differ.
bool SameSessionToken(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace arena::server
