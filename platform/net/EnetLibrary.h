#pragma once
// Initialises the ENet library once per process (safe from any thread).
namespace arena::net {
void EnsureEnetInitialized();
}  // namespace arena::net
