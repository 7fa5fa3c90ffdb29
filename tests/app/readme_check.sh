#!/usr/bin/env bash
# The README against the program: every folder its layout table names exists, every
# command-line flag it shows is one the program (or the room server) takes, and the keys it
# gives are the keys the fighter reads (tests/fighters: H swings, J starts the skill).
set -u
arena="$1"
root="$2"
readme="$root/README.md"
fail() { echo "FAIL: $*"; exit 1; }

# Folders of the layout table: `name/` or `platform/` sub-layers in backticks.
table="$(sed -n '/^## Layout/,/^## /p' "$readme" | grep '^| `')"
for folder in $(echo "$table" | cut -d'|' -f2 | grep -o '[a-z]*/'); do
  [ -d "$root/$folder" ] || fail "the layout table names $folder, which does not exist"
done
for layer in $(echo "$table" | grep '^| `platform/`' | cut -d'|' -f3 | grep -o '`[a-z]*`' | tr -d '`'); do
  [ -d "$root/platform/$layer" ] || fail "the layout table names platform/$layer, which does not exist"
done

# Flags: those of the game in `arena --help`, those of the server in its own options.
help="$("$arena" --help)"
for flag in $(grep -o -- '--[a-z][a-z-]*' "$readme" | sort -u); do
  case "$flag" in
    --build|--target|--bind|--port|--stats-interval|--bounded|--walk|--long) continue ;;  # cmake's, the server's, cross-arm64.sh's, game_bench's, fuzz.sh's
  esac
  echo "$help" | grep -q -- "$flag" || fail "the README shows $flag, which arena --help does not list"
done
for flag in --bind --port --stats-interval; do
  grep -q -- "\"$flag\"" "$root/server/ServerOptions.cpp" || fail "the server takes no $flag"
done

grep -q 'H attacks, J uses the skill, F raises' "$readme" ||
  fail "the README gives the keys other than the fighter reads them (H attacks, J uses the skill, F shields)"
echo "readme: all statements checked"
