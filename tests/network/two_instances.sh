#!/usr/bin/env bash
# Two game processes on one machine meet in a Solo room over real loopback: a room server on
# a free port, two headless games (no --realtime: they keep real time by themselves while
# in touch with the server), and each tree dump must show the
# other's fighter with its name.
set -u
arena="$1"
server="$2"
# shellcheck source=../support/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
fail() { echo "FAIL: $*"; for f in "$dir"/*.err; do echo "--- $f"; tail -20 "$f"; done; exit 1; }

port="$(free_port)"
"$server" --bind 127.0.0.1 --port "$port" >"$dir/server.log" 2>&1 &
pids+=($!)
sleep 0.5

for who in Alice Bob; do
  printf 'set-pref TypeGame string "Solo Mode"\nset-pref NamePlayer string "%s"\nwait 0.1\nquit\n' "$who" > "$dir/$who.set"
  "$arena" --headless --data-dir "$dir/$who" --script "$dir/$who.set" --quiet || fail "the preferences of $who"
done
# Each dumps its tree while both are in the room (a game that quits leaves its room at once).
printf 'wait 7\nexpect-scene Gameplay\ndump-tree\nwait 3\nquit\n' > "$dir/play.script"
for who in Alice Bob; do
  "$arena" --headless --data-dir "$dir/$who" --scene Gameplay --server "127.0.0.1:$port" \
    --script "$dir/play.script" >"$dir/$who.tree" 2>"$dir/$who.err" &
  pids+=($!)
  sleep 1.5  # Alice creates the room, Bob joins it
done
wait "${pids[1]}" || fail "Alice's game exits 0"
wait "${pids[2]}" || fail "Bob's game exits 0"

for pair in "Alice Bob" "Bob Alice"; do
  set -- $pair
  grep -Eq "^Player/[A-Za-z]+ .*name=\"$1\" main" "$dir/$1.tree" || fail "$1 sees her or his own fighter"
  grep -Eq "^Player/[A-Za-z]+ .*name=\"$2\" remote" "$dir/$1.tree" || fail "$1 sees $2's fighter"
  [ "$(grep -c '^InformationPlayer ' "$dir/$1.tree")" -eq 2 ] || fail "$1 counts two participant records"
done
# The two duel points: the room's creator stands on 0, the joiner on 1.
grep -Eq "^Player/[A-Za-z]+ .*id=0 name=\"Alice\"" "$dir/Bob.tree" || fail "Alice is participant 0"
grep -Eq "^Player/[A-Za-z]+ .*id=1 name=\"Bob\"" "$dir/Alice.tree" || fail "Bob is participant 1"
echo "two instances: both reached the room and see each other"
