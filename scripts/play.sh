#!/usr/bin/env bash
# Builds the game (Release) and starts it. Extra arguments go to the game: --help lists them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=OFF -DARENA_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target arena
exec ./build/release/arena "$@"
