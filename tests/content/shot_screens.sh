#!/usr/bin/env bash
# Records docs/screen-{menu,match,win,loss}-WxH.png at 1280x720 and 2400x1080: the game in
# an offscreen window on the virtual clock, from an empty data folder each time.
#   bash tests/content/shot_screens.sh build/release/arena
set -eu
arena="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
docs="$here/../../docs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for size in 1280x720 2400x1080; do
  for run in win loss; do
    dir="$(mktemp -d)"
    extra=()
    [ "$run" = win ] && extra=(--autoplay)
    (cd "$dir" && "$arena" --quiet --seed 1 --window "$size" --frame-time 0.05 --data-dir "$dir/data" \
      "${extra[@]}" --script "$here/shot_screens_$run.script")
    for shot in "$dir"/*.png; do cp "$shot" "$docs/screen-$(basename "$shot" .png)-$size.png"; done
    rm -rf "$dir"
  done
done
echo "pictures in $docs"
