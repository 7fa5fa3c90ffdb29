#!/usr/bin/env bash
# A campaign stage and a league round won by --autoplay in the duel arena: the clear flags,
# the round and the fight's pay are saved.
set -u
arena="$1"
here="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$arena" --headless --quiet --autoplay --seed 1 --data-dir "$dir" --script "$here/autoplay_duel.script" ||
  fail "the script did not pass"
dump="$("$arena" --prefs-dump --data-dir "$dir")"
for line in '{"key":"Chapter0Stage0Clear","type":"string","value":"OK"}' '{"key":"CurrentRound","type":"int","value":1}' \
            '{"key":"Character0RoundOfLeague0Clear","type":"string","value":"OK"}' \
            '{"key":"Money","type":"int","value":7635}'; do
  echo "$dump" | grep -qxF "$line" || fail "the saved preferences lack $line"
done
echo "duel: all passed"
