#!/usr/bin/env bash
# The layers stay apart: platform/ includes no game folder; game code includes no SDL, GL,
# Bullet, Recast, ENet or SQLite header; the server includes no render, ui or audio code.
set -u
root="$1"
cd "$root" || exit 2
fail=0
game='(save|fighters|match|network|menus|ads|settings|content|app)/'
if hits=$(grep -rnE "#include \"$game" platform/ 2>/dev/null); [ -n "$hits" ]; then
  echo "platform/ includes game code:"; echo "$hits"; fail=1
fi
libs='#include [<"](SDL|GL|GLES|EGL|epoxy|bullet|btBullet|Bullet|Recast|Detour|DetourCrowd|enet|sqlite3|stb)'
for dir in save fighters match network menus ads settings; do
  [ -d "$dir" ] || continue
  if hits=$(grep -rnE "$libs" "$dir" 2>/dev/null); [ -n "$hits" ]; then
    echo "game code reaches past platform/:"; echo "$hits"; fail=1
  fi
done
if [ -d server ]; then
  if hits=$(grep -rnE '#include "platform/(render|ui|audio|anim|fx|input)/' server 2>/dev/null); [ -n "$hits" ]; then
    echo "the server includes client-only layers:"; echo "$hits"; fail=1
  fi
fi
[ $fail -eq 0 ] && echo "layers are apart"
exit $fail
