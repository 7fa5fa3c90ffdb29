#!/bin/sh
# Builds the fuzz targets with clang (address + undefined-behaviour sanitizers, libFuzzer) and
# runs each: the room server's decoder and room operations, the client's handling of server
# messages, raw datagrams into the server's ENet host, the script parser and opening a
# damaged preferences store.
# Usage: scripts/fuzz.sh [SECONDS]   each target for SECONDS (default 15; the CI step)
#        scripts/fuzz.sh --long [JOBS]
#                                    each target in turn until 10 million executions, spread over
#                                    JOBS worker processes (default: every CPU); prints figures.
#                                    Any crash, hang (10 s) or out-of-memory (2 GiB) stops it.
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
  --long) long=1; jobs="${2:-$(nproc)}" ;;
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
  echo "== $t: until 10000000 executions on $jobs workers (log: $log)"
  start=$(date +%s)
  if (cd "$build" && "$build/fuzz/server/$t" -fork="$jobs" -runs=10000000 -timeout=10 -rss_limit_mb=2048 \
      -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -print_final_stats=1 "$corpus" >"$log" 2>&1); then
    result=ok
  else
    result=FAILED
    status=1
  fi
  # The last progress line: executions, corpus, and what went wrong (oom/timeout/crash).
  last=$(grep -E "^#[0-9]+: cov:" "$log" | tail -1)
  echo "$t: $result in $(($(date +%s) - start)) s; $last"
done
exit "$status"
