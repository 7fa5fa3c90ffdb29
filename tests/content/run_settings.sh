#!/usr/bin/env bash
# Settings survive a kill: the first run chooses a graphics level and a volume in the
# settings panel and is killed (SIGKILL) while it waits; the second run finds both kept.
set -u
arena="$1"
here="$2"
dir="$(mktemp -d)"
log="$dir/first.log"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; [ -f "$log" ] && cat "$log"; exit 1; }
"$arena" --headless --realtime --data-dir "$dir/data" --seed 1 --script "$here/settings_keep.script" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  grep -q "settings chosen" "$log" && break
  kill -0 "$pid" 2>/dev/null || fail "the first run ended before choosing"
  sleep 0.1
done
grep -q "settings chosen" "$log" || fail "the first run never chose its settings"
sleep 0.3  # a few frames: every write is committed at the end of its frame
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=""
"$arena" --headless --quiet --data-dir "$dir/data" --seed 1 --script "$here/settings_kept.script" || fail "the second run did not find them"
echo "settings: kept across a kill"
