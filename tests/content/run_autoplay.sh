#!/usr/bin/env bash
# From an empty data folder each time: a Level 0 win and a Survival death played by
# --autoplay through the real menu and result screens; then the saved money is checked.
set -u
arena="$1"
here="$2"
fail() { echo "FAIL: $*"; exit 1; }
pref() { "$arena" --prefs-dump --data-dir "$1" | grep "\"key\":\"$2\"" | sed 's/.*"value":\([-0-9]*\).*/\1/'; }

level="$(mktemp -d)"
survival="$(mktemp -d)"
trap 'rm -rf "$level" "$survival"' EXIT

"$arena" --headless --quiet --autoplay --data-dir "$level" --seed 1 --script "$here/autoplay_level.script" ||
  fail "the level script did not pass"
[ "$(pref "$level" Money)" = 7538 ] || fail "level: Money is $(pref "$level" Money), not 7538"
[ "$(pref "$level" Level)" = 1 ] || fail "level: Level is $(pref "$level" Level), not 1"

"$arena" --headless --quiet --autoplay --data-dir "$survival" --seed 1 --script "$here/autoplay_survival.script" ||
  fail "the survival script did not pass"
paid="$(pref "$survival" MoneyResult)"
[ -n "$paid" ] && [ "$paid" -gt 0 ] || fail "survival: nothing was paid (MoneyResult '$paid')"
[ "$(pref "$survival" Money)" = $((7500 + paid)) ] || fail "survival: Money is $(pref "$survival" Money), not 7500 + $paid"
level_after="$(pref "$survival" Level)"
[ "${level_after:-0}" = 0 ] || fail "survival: Level changed to $level_after" # absent reads 0
echo "autoplay: all passed"
