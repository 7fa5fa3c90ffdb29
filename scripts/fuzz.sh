#!/bin/sh
# Builds the fuzz targets with clang (address + undefined-behaviour sanitizers, libFuzzer) and
# runs each: the room server's decoder and room operations, the client's handling of server
# messages, raw datagrams into the server's ENet host, the script parser and opening a
# damaged preferences store.
# Usage: scripts/fuzz.sh [SECONDS]   each target for SECONDS (default 15; the CI step)
#        scripts/fuzz.sh --long      each target until 10 million executions (prints figures)
set -eu
# Compiled without ccache: cached objects of sanitizer-and-fuzzer builds from other checkouts
# have come back mismatched (targets crashing on an empty input); a fuzz build is small.
export CCACHE_DISABLE=1
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/net-fuzz"
targets="fuzz_server_decoder fuzz_room_operations fuzz_client_messages fuzz_enet_datagrams fuzz_script_parser fuzz_damaged_store"
long=0
seconds=15
case "${1:-}" in
  --long) long=1 ;;
  "") ;;
  *) seconds="$1" ;;
esac
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DARENA_FUZZ=ON -DARENA_BENCH=OFF -DARENA_FUZZ_SECONDS="$seconds" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets
if [ "$long" = 0 ]; then
  ctest --test-dir "$build" -L fuzz --output-on-failure
  exit 0
fi
status=0
for t in $targets; do
  corpus="$build/fuzz/server/$t-corpus"
  mkdir -p "$corpus"
  log="$build/$t-long.log"
  echo "== $t: until 10000000 executions (log: $log)"
  if "$build/fuzz/server/$t" -runs=10000000 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    echo "$t: ok"
  else
    echo "$t: FAILED"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs" "$log" || true
done
exit "$status"
