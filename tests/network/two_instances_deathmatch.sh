#!/usr/bin/env bash
# Two game processes on one machine play one Deathmatch room to its end against a room
# server process over real loopback: the first creates the room, the second joins it, the
# master fills the teams with bots, --autoplay plays both fighters, and at the result card
# both games must show the same final score on the same two teams, with a winning 15 or
# the clock run out.
set -u
arena="$1"
server="$2"
# shellcheck source=../support/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
fail() { echo "FAIL: $*"; for f in "$dir"/*.err "$dir"/server.log; do echo "--- $f"; tail -20 "$f"; done; exit 1; }

port="$(free_port)"
"$server" --bind 127.0.0.1 --port "$port" >"$dir/server.log" 2>&1 &
pids+=($!)
sleep 0.5

for who in Alice Bob; do
  printf 'set-pref TypeGame string "Deathmatch Mode"\nset-pref NamePlayer string "%s"\nwait 0.1\nquit\n' "$who" \
    >"$dir/$who.set"
  "$arena" --headless --data-dir "$dir/$who" --script "$dir/$who.set" --quiet || fail "the preferences of $who"
done
# The match lasts at most 150 s of its clock; the result card stays 3 s before the autoplay
# leaves it, so the dump at quit is taken on the card.
printf 'wait-active MatchCanvas/EndGameUI 400\nwait 0.5\nquit\n' >"$dir/play.script"
seed=1
for who in Alice Bob; do
  "$arena" --headless --autoplay --seed "$seed" --data-dir "$dir/$who" --scene Gameplay --server "127.0.0.1:$port" \
    --script "$dir/play.script" --dump-tree >"$dir/$who.tree" 2>"$dir/$who.err" &
  pids+=($!)
  seed=$((seed + 1))
  sleep 1.5  # Alice creates the room, Bob joins it
done
wait "${pids[1]}" || fail "Alice's game exits 0"
wait "${pids[2]}" || fail "Bob's game exits 0"

# The server's counts at shut-down: one room made, both games seated in it, and neither game
# ran over the message limits (the games keep real time by themselves while online).
kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null
pids=("${pids[@]:1}")
grep -q 'CreateRoom=1/' "$dir/server.log" || fail "one room was made"
grep -q 'RoomJoined=2/' "$dir/server.log" || fail "both games sat in it"
grep -q 'abuse_disconnects=0' "$dir/server.log" || fail "no game was cut off for abuse"
grep '^drops:' "$dir/server.log" | grep -q 'rate-limited' && fail "the server dropped messages over the rate limit"

# The score labels of the two teams as each game drew them last, on its result card.
scores() {
  grep -E '^OnlineHud/DeathmatchUI/Team[01]/Score ' "$1" | sed 's/.*text="\([0-9]*\)".*/\1/' | paste -sd: -
}
for who in Alice Bob; do
  grep -Eq "^MatchCanvas/EndGameUI/.*/NameBar/Label active=true .*text=\"$who\"" "$dir/$who.tree" ||
    fail "$who's game shows $who's result card"
done
a="$(scores "$dir/Alice.tree")"
b="$(scores "$dir/Bob.tree")"
clock="$(grep -E '^OnlineHud/DeathmatchUI/Clock/Time ' "$dir/Alice.tree" | sed 's/.*text="\([0-9:]*\)".*/\1/')"
echo "final score: Alice's game $a, Bob's game $b (clock $clock)"
[[ "$a" =~ ^[0-9]+:[0-9]+$ ]] || fail "Alice's game shows two team scores"
[ "$a" = "$b" ] || fail "the two games end on different scores"
# The match ends on a 15th point or when the clock runs out.
[[ "$a" =~ (^15:|:15$) ]] || [ "$clock" = "00:00" ] || fail "the match ended before 15 points or the clock's end"
echo "two instances: one Deathmatch room, the same final score on both games"
