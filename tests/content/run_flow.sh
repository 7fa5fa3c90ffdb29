#!/usr/bin/env bash
# From an empty data folder: splash -> menu -> name -> Level -> play -> offline match,
# then the saved preferences hold the seeded profile and the chosen mode.
set -u
arena="$1"
here="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$arena" --headless --quiet --data-dir "$dir" --seed 1 --script "$here/menu_to_offline.script" || fail "the script did not pass"
dump="$("$arena" --prefs-dump --data-dir "$dir")"
for line in '{"key":"Money","type":"int","value":7500}' '{"key":"Gem","type":"int","value":50}' \
            '{"key":"Elo","type":"int","value":1000}' '{"key":"IDTypeGame","type":"int","value":4}' \
            '{"key":"OfflineMode","type":"string","value":"Level"}' '{"key":"TypeGame","type":"string","value":""}' \
            '{"key":"NamePlayer","type":"string","value":"Aria"}' '{"key":"FirstPlayername","type":"string","value":"OK"}' \
            '{"key":"CharacterIsOwned0","type":"string","value":"OK"}' '{"key":"Character5Weapon","type":"int","value":13}'; do
  echo "$dump" | grep -qxF "$line" || fail "the saved preferences lack $line"
done
echo "flow: all passed"
