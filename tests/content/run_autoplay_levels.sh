#!/usr/bin/env bash
# Levels 5, 6 and 7 (free two captives, keep two generators standing, destroy two portals),
# each from an empty data folder through the menu, played by --autoplay with a fixed seed to
# a win: the result screen shows WIN! and the next level is unlocked.
set -u
arena="$1"
seed="${2:-1}"
fail() { echo "FAIL: $*"; exit 1; }
pref() { "$arena" --prefs-dump --data-dir "$1" | grep "\"key\":\"$2\"" | sed 's/.*"value":\([-0-9]*\).*/\1/'; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "seed $seed"
for level in 5 6 7; do
  mkdir -p "$work/$level"
  cat >"$work/$level.script" <<EOS
wait-scene MainMenu 6
wait 1.1
type Canvas/NamePlayerPanel/Window/InputField Aria
click Canvas/Modes/Level
set-pref Level int $level
click Canvas/PlayButton/Button
wait-scene GameplayOffline 5
wait-active MatchCanvas/LevelResult 600
wait 0.5
expect-text MatchCanvas/LevelResult/Window/Status WIN!
quit
EOS
  "$arena" --headless --quiet --autoplay --seed "$seed" --data-dir "$work/$level" --script "$work/$level.script" ||
    fail "level $level was not won"
  [ "$(pref "$work/$level" Level)" = $((level + 1)) ] || fail "level $level: Level is $(pref "$work/$level" Level)"
  echo "level $level: won"
done
echo "autoplay levels: all won"
