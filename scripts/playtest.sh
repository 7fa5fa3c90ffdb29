#!/usr/bin/env bash
# Seeded headless matches played by --autoplay through the real menu, in parallel, with a
# table of their outcomes.
#
#   bash scripts/playtest.sh [-j JOBS] [-b BUILD] [-t SECONDS] [SEEDS] [CASES]
#
# SEEDS: how many seeds per case (1..SEEDS; default 10). CASES: a comma-separated list of
# level numbers (0-9999), ranges ("0-7"), "survival", "solo", "deathmatch", "royale", "io",
# or "all" (the default: levels 0-7 and 40-43, survival and the four online modes).
# -j: parallel runs (default: nproc). -b: the build folder holding arena and arena-server
# (default build/release; an ASan build works too and reports sanitizer faults as crashes).
# -t: game seconds a match may take before it counts as "no result" (default 900; survival
# gets three times as long). ARENA_BIN and ARENA_SERVER_BIN name the two programs directly.
#
# Each run starts from an empty data folder, names the player, picks the mode in the menu,
# sets "Level" for a level case, presses PLAY and waits for the result screen. A level run
# is a win when the saved "Level" moved on, a loss when the result screen came without it;
# a survival run always ends in the fighter's fall (the table shows the median and lowest
# wave reached, and how many runs reached each wave); an online run ends at its result card.
# A run is a crash when the game exits with a code other than 0 or 1 (a signal, an abort) or
# prints a sanitizer report, and "no result" when the result screen never came within the
# budget (online runs too: every online mode can be played to its result). Exit code: 0 when
# every run found a result, 1 when any crashed or found none, 2 on a bad command line.
set -u

jobs="$(nproc)"
build="build/release"
budget=900
while getopts "j:b:t:h" opt; do
  case "$opt" in
    j) jobs="$OPTARG" ;;
    b) build="$OPTARG" ;;
    t) budget="$OPTARG" ;;
    *) sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
seeds="${1:-10}"
cases="${2:-all}"
[[ "$seeds" =~ ^[1-9][0-9]*$ ]] || { echo "playtest: SEEDS must be a positive number, not '$seeds'" >&2; exit 2; }
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "playtest: -j needs a positive number, not '$jobs'" >&2; exit 2; }
[[ "$budget" =~ ^[1-9][0-9]*$ ]] || { echo "playtest: -t needs a whole number of seconds, not '$budget'" >&2; exit 2; }

arena="${ARENA_BIN:-$build/arena}"
server="${ARENA_SERVER_BIN:-$build/server/arena-server}"
[ -x "$arena" ] || { echo "playtest: no game at $arena (build it: cmake --build $build --target arena)" >&2; exit 2; }

# --- the case list ---
expanded=()
IFS=',' read -r -a wanted <<<"$cases"
for c in "${wanted[@]}"; do
  case "$c" in
    all) expanded+=(0 1 2 3 4 5 6 7 40 41 42 43 survival solo deathmatch royale io) ;;
    survival | solo | deathmatch | royale | io) expanded+=("$c") ;;
    *-*)
      lo="${c%-*}" hi="${c#*-}"
      [[ "$lo" =~ ^[0-9]+$ && "$hi" =~ ^[0-9]+$ && "$lo" -le "$hi" && "$hi" -le 9999 ]] ||
        { echo "playtest: bad range '$c'" >&2; exit 2; }
      for ((l = lo; l <= hi; ++l)); do expanded+=("$l"); done ;;
    *)
      [[ "$c" =~ ^[0-9]+$ && "$c" -le 9999 ]] || { echo "playtest: unknown case '$c'" >&2; exit 2; }
      expanded+=("$c") ;;
  esac
done
online=0
for c in "${expanded[@]}"; do [[ "$c" =~ ^[0-9]+$ || "$c" = survival ]] || online=1; done
if [ "$online" = 1 ] && [ ! -x "$server" ]; then
  echo "playtest: no room server at $server (cmake --build $build --target arena-server)" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(cd "$(dirname "$0")" && pwd)"

# --- one run: writes "case seed outcome seconds detail" to $work/out/CASE.SEED ---
mkdir -p "$work/out"
run_one() {
  local c="$1" seed="$2"
  local dir="$work/run.$c.$seed"
  mkdir -p "$dir/data"
  local button scene result limit="$budget" extra=()
  case "$c" in
    survival) button=Survival scene=GameplayOffline result=MatchCanvas/SurvivalResult limit=$((budget * 3)) ;;
    solo) button=Solo scene=Gameplay result=MatchCanvas/EndGameUI ;;
    deathmatch) button=Deathmatch scene=Gameplay result=MatchCanvas/EndGameUI ;;
    royale) button=BattleRoyale scene=Gameplay result=MatchCanvas/EndGameUI ;;
    io) button=IO scene=Gameplay result=MatchCanvas/EndGameUI ;;
    *) button=Level scene=GameplayOffline result=MatchCanvas/LevelResult ;;
  esac
  {
    echo "wait-scene MainMenu 10"
    echo "wait 1.1"
    echo "type Canvas/NamePlayerPanel/Window/InputField Aria"
    echo "click Canvas/Modes/$button"
    [[ "$c" =~ ^[0-9]+$ ]] && echo "set-pref Level int $c"
    echo "click Canvas/PlayButton/Button"
    echo "wait-scene $scene 10"
    echo "wait-active $result $limit"
    echo "wait 0.5"
    echo "quit"
  } >"$dir/run.script"
  local pid=""
  if [ "$scene" = Gameplay ]; then
    # each online run meets its own room server, so parallel runs never share a room
    # (a port another run holds makes the new server exit at once: then another port)
    local port tries
    for tries in 1 2 3 4 5 6 7 8; do
      port=$((40000 + (RANDOM % 20000)))
      "$server" --bind 127.0.0.1 --port "$port" >"$dir/server.log" 2>&1 &
      pid=$!
      sleep 0.3
      kill -0 "$pid" 2>/dev/null && break
      wait "$pid" 2>/dev/null
    done
    # the game keeps real time by itself while it talks to the server (which limits each
    # peer's message rate by the wall clock)
    extra=(--server "127.0.0.1:$port")
  fi
  local start end code
  start="$(date +%s.%N)"
  # a wall-clock guard against a game that stops advancing its clock (counted as no result)
  timeout -k 10 $((limit + 600)) "$arena" --headless --autoplay --seed "$seed" --data-dir "$dir/data" \
    "${extra[@]}" --script "$dir/run.script" --dump-tree >"$dir/stdout" 2>"$dir/stderr"
  code=$?
  end="$(date +%s.%N)"
  [ -n "$pid" ] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
  local wall
  wall="$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.1f", b-a}')"
  # game seconds of the match, read from the match clock on screen at the end (mm:ss)
  local length
  length="$(grep -m1 -E '(OfflinePanel/Clock/Clock|/Clock/Value|/Timer/Value) .*text="[0-9]+:[0-9]+"' "$dir/stdout" |
    sed 's/.*text="\([0-9]*\):\([0-9]*\)".*/\1 \2/' | awk '{print $1 * 60 + $2}')"
  # an online run keeps real time: its length is the wall time
  [ -n "$length" ] || { [ "$scene" = Gameplay ] && length="${wall%.*}"; } || length="-"
  [ -n "$length" ] || length="-"
  local outcome detail=""
  if grep -qE "AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:" "$dir/stderr" "$dir/stdout"; then
    outcome=crash detail="sanitizer report"
  elif [ "$code" -ge 124 ] && [ "$code" -le 127 ] && [ "$code" != 126 ]; then
    outcome=noresult detail="the game stopped advancing (wall-clock guard)"
  elif [ "$code" -gt 128 ]; then
    outcome=crash detail="signal $((code - 128))"
  elif [ "$code" != 0 ] && [ "$code" != 1 ]; then
    outcome=crash detail="exit code $code"
  elif grep -q "wait-active $result" "$dir/stdout" "$dir/stderr" && [ "$code" = 1 ]; then
    outcome=noresult detail="no result after $limit s"
  elif [ "$code" = 1 ]; then
    outcome=crash detail="$(grep -h -m1 "script" "$dir/stderr" "$dir/stdout" | head -c 160)"
  else
    case "$c" in
      survival)
        outcome=death
        # the zombie target grows by 5 w + 10 with each wave w: 15, 35, 60, 90, 125, ...
        local most
        most="$(grep -m1 'Survival/Zombies/Maximum/Value' "$dir/stdout" | sed 's/.*text="\([0-9]*\)".*/\1/')"
        detail="wave $(awk -v m="${most:-0}" 'BEGIN{w = 0; t = 0; while (t < m) {w++; t += 5 * w + 10} print w}')" ;;
      solo | deathmatch | royale | io)
        outcome=result
        detail="$(grep -o 'EndGameUI[^ ]*/Place[^"]*"[^"]*"' "$dir/stdout" | head -1 | sed 's/.*"\(.*\)"/place \1/')" ;;
      *)
        local level
        level="$("$arena" --prefs-dump --data-dir "$dir/data" | grep '"key":"Level"' | sed 's/.*"value":\([-0-9]*\).*/\1/')"
        if [ "${level:-0}" = $((c + 1)) ]; then outcome=win; else outcome=loss; fi ;;
    esac
  fi
  echo "$c $seed $outcome ${length} $wall $detail" >"$work/out/$c.$seed"
  if [ "$outcome" = crash ] || [ "$outcome" = noresult ]; then
    mkdir -p "$work/keep"
    cp "$dir/stderr" "$work/keep/$c.$seed.stderr" 2>/dev/null
  fi
  rm -rf "$dir"
}
export -f run_one
export work budget arena server

total=$(( ${#expanded[@]} * seeds ))
echo "playtest: ${#expanded[@]} cases x $seeds seeds = $total matches on $jobs cores ($arena)"
for c in "${expanded[@]}"; do
  for ((s = 1; s <= seeds; ++s)); do echo "$c $s"; done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1"'

# --- the table ---
name_of() {
  case "$1" in
    survival) echo "Survival" ;;
    solo) echo "Solo Mode (bots)" ;;
    deathmatch) echo "Deathmatch Mode (bots)" ;;
    royale) echo "Battle Royale Mode (bots)" ;;
    io) echo "IO Mode (bots)" ;;
    *)
      local kinds=(KillAll Rescue Protect Destroy)
      echo "Level $1 ${kinds[$(($1 % 4))]}" ;;
  esac
}
status=0
echo
echo "| Case | win / loss / no result / crash | median length (s) | slowest run |"
echo "|---|---|---|---|"
for c in "${expanded[@]}"; do
  cat "$work"/out/"$c".* 2>/dev/null >"$work/case"
  win=$(awk '$3=="win"' "$work/case" | wc -l)
  loss=$(awk '$3=="loss"' "$work/case" | wc -l)
  death=$(awk '$3=="death"' "$work/case" | wc -l)
  res=$(awk '$3=="result"' "$work/case" | wc -l)
  none=$(awk '$3=="noresult"' "$work/case" | wc -l)
  crash=$(awk '$3=="crash"' "$work/case" | wc -l)
  median=$(awk '$4 != "-" {print $4}' "$work/case" | sort -n | awk '{v[NR]=$1} END{if (NR) print v[int((NR+1)/2)]; else print "-"}')
  slow=$(sort -k5 -n -r "$work/case" | head -1 | awk '{printf "seed %s: %s s game, %s s wall", $2, $4, $5}')
  if [ "$c" = survival ]; then
    waves=$(awk '$3=="death" {sub(/wave /, "", $0); print $NF}' "$work/case" | sort -n |
      awk '{v[NR]=$1; n[$1]++} END{if (NR) {printf "median wave %s, lowest %s; reached:", v[int((NR+1)/2)], v[1]
        for (w = v[1]; w <= v[NR]; ++w) if (n[w]) printf " %s x wave %s", n[w], w}}')
    counts="$death deaths ($waves) / $none / $crash"
  elif [[ "$c" =~ ^[0-9]+$ ]]; then
    counts="$win / $loss / $none / $crash"
  else
    counts="$res results / - / $none / $crash"
  fi
  echo "| $(name_of "$c") | $counts | $median | $slow |"
  [ $((none + crash)) -gt 0 ] && status=1
done
if [ -d "$work/keep" ]; then
  echo
  echo "Faults (first lines of each run's error output):"
  for f in "$work"/keep/*.stderr; do
    run="$(basename "$f" .stderr)"
    echo "--- ${run%.*} seed ${run##*.}: $(cut -d' ' -f6- "$work/out/$run")"
    grep -v "^seed " "$f" | tail -n 8
  done
fi
exit "$status"
