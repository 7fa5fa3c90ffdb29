#!/bin/sh
# Builds the room-server fuzz targets with clang (address + undefined-behaviour sanitizers,
# libFuzzer) and runs each for a bounded time. Usage: scripts/fuzz.sh [SECONDS] (default 20).
set -eu
seconds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/net-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DARENA_FUZZ=ON -DARENA_BENCH=OFF -DARENA_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$build" --target fuzz_server_decoder fuzz_room_operations
ctest --test-dir "$build" -L fuzz --output-on-failure
