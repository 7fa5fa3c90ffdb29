#!/usr/bin/env bash
# Runs the game program as a player, a host or a script would.
set -u
arena="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$arena" --headless --seconds 2 --data-dir "$dir/a" --quiet || fail "a headless run of 2 s exits 0"
"$arena" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown flag exits 2"
"$arena" --help | grep -q -- "--headless" || fail "--help lists the flags"

# A game started straight in a match, skipping the menu, has the first-run defaults too.
"$arena" --headless --scene GameplayOffline --seconds 1 --data-dir "$dir/m" --quiet || fail "a match started at once exits 0"
dump="$("$arena" --prefs-dump --data-dir "$dir/m")"
for want in '{"key":"Elo","type":"int","value":1000}' '{"key":"Money","type":"int","value":7500}' \
            '{"key":"Character0Weapon","type":"int","value":8}'; do
  echo "$dump" | grep -qxF "$want" || fail "a match started at once has $want: $dump"
done

cat > "$dir/good.script" <<'SCRIPT'
expect-scene Splash
set-pref Money int 7500
set-pref PlayerName string "Big Hero"
set-pref MasterVolume float 0.5
wait 0.2
expect-pref Money 7500
expect-pref PlayerName Big Hero
quit
SCRIPT
"$arena" --headless --data-dir "$dir/b" --script "$dir/good.script" --quiet || fail "a passing script exits 0"
dump="$("$arena" --prefs-dump --data-dir "$dir/b")"
echo "$dump" | grep -qx '{"key":"Money","type":"int","value":7500}' || fail "the dump shows Money: $dump"
echo "$dump" | grep -qx '{"key":"MasterVolume","type":"float","value":0.5}' || fail "the dump shows a float: $dump"
echo "$dump" | grep -qx '{"key":"PlayerName","type":"string","value":"Big Hero"}' || fail "the dump shows a string: $dump"

printf 'expect-pref Money 100\n' > "$dir/bad.script"
out="$("$arena" --headless --data-dir "$dir/b" --script "$dir/bad.script" 2>&1)"; code=$?
[ $code -eq 1 ] || fail "a failed expectation exits 1 (got $code)"
echo "$out" | grep -q "bad.script:1: expect-pref Money 100: Money is int 7500" || fail "the failure names the line: $out"

printf 'wait 1\nteleport home\n' > "$dir/malformed.script"
out="$("$arena" --headless --data-dir "$dir/b" --script "$dir/malformed.script" 2>&1)"; code=$?
[ $code -eq 2 ] || fail "a malformed script exits 2 before it runs (got $code)"
echo "$out" | grep -q "malformed.script:2: unknown command 'teleport'" || fail "the error names the line: $out"

# Scripts that could never run or never end are refused at load, each with exit 2 and a reason:
# a blank-looking line of a form feed / vertical tab / lone carriage return is blank, not a crash.
printf 'wait 0.1\n\f\n\v\n\r\nquit\n' > "$dir/blank.script"
"$arena" --headless --data-dir "$dir/b" --script "$dir/blank.script" --quiet || fail "blank-looking lines are blank"
check_refused() {  # NAME WHAT-THE-ERROR-SAYS [ARENA-ARGS...]
  local name="$1" says="$2"; shift 2
  out="$(timeout 20 "$arena" --headless --data-dir "$dir/b" "$@" 2>&1)"; code=$?
  [ $code -eq 2 ] || fail "$name exits 2 (got $code): $out"
  echo "$out" | grep -q -- "$says" || fail "$name says '$says': $out"
}
printf 'wait nan\n' > "$dir/nan.script"
check_refused "wait nan" "nan.script:1: not a number of seconds" --script "$dir/nan.script"
printf 'wait-scene MainMenu nan\n' > "$dir/nan2.script"
check_refused "wait-scene X nan" "nan2.script:1: not a number of seconds" --script "$dir/nan2.script"
: > "$dir/empty.script"
check_refused "an empty script" "no commands" --script "$dir/empty.script"
printf '# only a comment\n\n' > "$dir/comment.script"
check_refused "a comment-only script" "no commands" --script "$dir/comment.script"
mkdir -p "$dir/folder.script"
check_refused "a directory as script" "it is a directory" --script "$dir/folder.script"
check_refused "--frame-time 1e-30" "bad value for --frame-time" --frame-time 1e-30
# --screenshot that cannot be written stops the run before it starts, with the reason.
out="$("$arena" --headless --seconds 600 --data-dir "$dir/c" --screenshot "$dir/shot.png" 2>&1)"; code=$?
[ $code -eq 2 ] || fail "a headless --screenshot exits 2 (got $code)"
echo "$out" | grep -q "headless run draws no picture" || fail "the reason is given: $out"
out="$("$arena" --window 320x200 --seconds 600 --data-dir "$dir/c" --screenshot "$dir/no/such/shot.png" 2>&1)"; code=$?
[ $code -eq 2 ] || fail "--screenshot into a missing folder exits 2 (got $code)"
echo "$out" | grep -q "does not exist" || fail "the reason is given: $out"

# A windowed script takes a screenshot (the window opens after the script has been read).
printf 'wait 0.1\nscreenshot %s\nquit\n' "$dir/scripted.png" > "$dir/shot.script"
"$arena" --window 320x200 --data-dir "$dir/e" --script "$dir/shot.script" --quiet || fail "a windowed script that takes a screenshot exits 0"
[ -s "$dir/scripted.png" ] || fail "the script's screenshot was written"

# With no display of any kind, a run that works prints no error line.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  "$arena" --window 320x200 --seconds 0.3 --data-dir "$dir/d" 2>&1)"; code=$?
if [ $code -eq 0 ]; then
  echo "$out" | grep -q '^error:' && fail "a working run without a display printed an error: $out"
else
  echo "no video backend without a display here (exit $code): the error-line check is skipped"
fi
echo "arena smoke: all passed"
