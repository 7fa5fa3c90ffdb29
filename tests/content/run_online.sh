#!/usr/bin/env bash
# Each online mode from an empty data folder: one headless game alone goes through the menu
# to a match filled with bots, played by --autoplay to its result card and back to the menu;
# then "Elo" and "Money" must have changed exactly once, by amounts the mode's result table
# can give. A room server on a free loopback port serves every run; the games run headless
# without --realtime: the menu runs on the fast virtual clock, and the game keeps real time
# by itself while it talks to the room server (which limits message rates per second).
#   run_online.sh ARENA ARENA_SERVER SCRIPT_DIR [SEEDS] [MODES...]
# With SEEDS > 1 each mode is played that many times (seeds 1..SEEDS) and the outcomes are
# printed as a table (finished / not finished) instead of failing at the first miss.
set -u
arena="$1"
server="$2"
here="$3"
seeds="${4:-1}"
shift 4 2>/dev/null || shift $#
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(Solo Deathmatch BattleRoyale IO)
# shellcheck source=../support/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/processes.sh"
fail() { echo "FAIL: $*"; exit 1; }
pref() { "$arena" --prefs-dump --data-dir "$1" | grep "\"key\":\"$2\"" | sed 's/.*"value":\([-0-9]*\).*/\1/'; }

# The rating and money changes one result of the mode can pay (k kills, place p).
consistent() {
  local mode="$1" de="$2" dm="$3" k p
  case "$mode" in
    Solo) [ "$de/$dm" = "5/100" ] || [ "$de/$dm" = "-3/50" ] ;;
    Deathmatch)
      if [ "$de" = 12 ]; then k=$((dm - 200)); elif [ "$de" = -7 ]; then k=$((dm - 50)); else return 1; fi
      [ "$k" -ge 0 ] && [ $((k % 20)) -eq 0 ] ;;
    BattleRoyale)
      [ $(((36 - de) % 7)) -eq 0 ] || return 1
      p=$(((36 - de) / 7)); [ "$p" -ge 1 ] && [ "$p" -le 7 ] || return 1
      k=$((dm + 40 * p - 410)); [ "$k" -ge 0 ] && [ $((k % 20)) -eq 0 ] ;;
    IO)
      k=$((dm - 50)); [ "$k" -ge 0 ] && [ $((k % 20)) -eq 0 ] || return 1
      k=$((k / 20)); local want=$((2 * k - 4)); [ "$want" -gt 20 ] && want=20
      [ "$de" = "$want" ] ;;
  esac
}

port="$(free_port)"
"$server" --bind 127.0.0.1 --port "$port" >"$dir/server.log" 2>&1 &
pids+=($!)
sleep 0.5

status=0
for mode in "${modes[@]}"; do
  finished=0
  for seed in $(seq 1 "$seeds"); do
    data="$dir/$mode-$seed"
    if ! "$arena" --headless --quiet --autoplay --data-dir "$data" --seed "$seed" --server "127.0.0.1:$port" \
         --script "$here/autoplay_online_$mode.script" >"$data.log" 2>&1; then
      echo "$mode seed $seed: not finished ($(tail -1 "$data.log"))"
      [ "$seeds" -eq 1 ] && { tail -20 "$data.log"; fail "$mode did not play to its end"; }
      status=1
      continue
    fi
    de=$(($(pref "$data" Elo) - 1000))
    dm=$(($(pref "$data" Money) - 7500))
    if ! consistent "$mode" "$de" "$dm"; then
      echo "$mode seed $seed: finished, but rating $de and money $dm are not one result of the mode"
      [ "$seeds" -eq 1 ] && fail "$mode paid a wrong amount"
      status=1
      continue
    fi
    finished=$((finished + 1))
    [ "$seeds" -eq 1 ] && echo "$mode: finished, rating ${de}, money +${dm}"
  done
  [ "$seeds" -gt 1 ] && echo "$mode: $finished of $seeds finished"
done
exit $status
