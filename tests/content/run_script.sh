#!/usr/bin/env bash
# Plays one automation script headless from an empty data folder.
set -u
arena="$1"
script="$2"
shift 2  # the rest go to the game (--autoplay)
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$arena" --headless --quiet --data-dir "$dir" --seed 1 "$@" --script "$script" || { echo "FAIL: $script"; exit 1; }
echo "passed: $script"
