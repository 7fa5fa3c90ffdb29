#!/usr/bin/env bash
# The progression pages from the menu: the script claims one prize; afterwards the saved
# preferences hold the claim and the money paid once, and a second start keeps them and
# the generated opponents unchanged.
set -u
arena="$1"
here="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$arena" --headless --quiet --data-dir "$dir" --seed 1 --script "$here/progression_pages.script" || fail "the script did not pass"
first="$("$arena" --prefs-dump --data-dir "$dir")"
for line in '{"key":"Money","type":"int","value":9500}' '{"key":"Reward0","type":"string","value":"OK"}' \
            '{"key":"FirstCreateDatabaseLeague","type":"string","value":"OK"}'; do
  echo "$first" | grep -qxF "$line" || fail "the saved preferences lack $line"
done
"$arena" --headless --quiet --data-dir "$dir" --seed 7 --seconds 6 || fail "the second start failed"
second="$("$arena" --prefs-dump --data-dir "$dir")"
enemies() { echo "$1" | grep -E '"key":"(Chapter[0-9]Stage[0-9]|League[0-9])Enemy'; }
[ "$(enemies "$first" | wc -l)" -gt 600 ] || fail "the opponents were not stored"
[ "$(enemies "$first")" = "$(enemies "$second")" ] || fail "a second start changed the stored opponents"
echo "$second" | grep -qxF '{"key":"Money","type":"int","value":9500}' || fail "a second start changed the money"
echo "pages: all passed"
