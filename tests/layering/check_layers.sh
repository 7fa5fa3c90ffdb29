#!/usr/bin/env bash
# The layers stay apart: platform/ includes no game folder and never the server; game code
# includes no SDL, GL, Bullet, Recast, ENet or SQLite header; the server includes no client,
# engine or game code beyond the protocol; fighters/ includes nothing of the match; and the
# target graph the build wrote (arena_target_graph.txt: "target: dependencies") has no cycle.
set -u
root="$1"
graph="${2:-}"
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
if hits=$(grep -rnE '#include "server/' platform/ 2>/dev/null); [ -n "$hits" ]; then
  echo "platform/ includes the server (the program wires it in: app/):"; echo "$hits"; fail=1
fi
if [ -d server ]; then
  # The server speaks the protocol (platform/net's schema and codec, its transport interfaces)
  # and nothing of the engine, the client or the game.
  if hits=$(grep -rnE '#include "(platform/(core|render|ui|audio|anim|fx|input|physics|nav|prefs)/|'"$game"')' server 2>/dev/null); [ -n "$hits" ]; then
    echo "the server includes engine, client-only or game code:"; echo "$hits"; fail=1
  fi
  if hits=$(grep -rnE '#include "platform/net/(NetClient|NetSession|NetworkService|NetworkView|NetCallTable|EnetClientTransport)' server 2>/dev/null); [ -n "$hits" ]; then
    echo "the server includes the game's client:"; echo "$hits"; fail=1
  fi
fi
if hits=$(grep -rnE '#include "(match|network|content|menus|app)/' fighters/ 2>/dev/null); [ -n "$hits" ]; then
  echo "fighters/ reaches the match (use fighters/FighterMatch.h):"; echo "$hits"; fail=1
fi

# Cycles in the target graph: a depth-first walk that meets a target still on its path.
if [ -n "$graph" ]; then
  if [ ! -f "$graph" ]; then
    echo "no target graph at $graph"; fail=1
  else
    declare -A deps state
    while IFS= read -r line; do
      [ -z "$line" ] && continue
      deps["${line%%:*}"]="${line#*:}"
    done < "$graph"
    cycle=""
    visit() {
      local t="$1" d
      state[$t]=1
      for d in ${deps[$t]:-}; do
        if [ "${state[$d]:-0}" = 1 ]; then cycle="$d <- $t"; return 1; fi
        if [ "${state[$d]:-0}" = 0 ]; then visit "$d" || { cycle="$cycle <- $t"; return 1; }; fi
      done
      state[$t]=2
      return 0
    }
    for t in "${!deps[@]}"; do
      if [ "${state[$t]:-0}" = 0 ] && ! visit "$t"; then
        echo "the target graph has a cycle: $cycle"; fail=1; break
      fi
    done
    [ ${#deps[@]} -gt 10 ] || { echo "the target graph lists only ${#deps[@]} targets"; fail=1; }
  fi
fi
[ $fail -eq 0 ] && echo "layers are apart"
exit $fail
