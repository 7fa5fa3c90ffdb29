#!/usr/bin/env bash
# Plays one automation script headless from an empty data folder.
set -u
arena="$1"
script="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$arena" --headless --quiet --data-dir "$dir" --seed 1 --script "$script" || { echo "FAIL: $script"; exit 1; }
echo "passed: $script"
