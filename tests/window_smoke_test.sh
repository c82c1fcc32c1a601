#!/usr/bin/env bash
# window_smoke_test.sh GAME_DIR SUPPRESSIONS - starts the game from a copy of its
# directory in a real window under Xvfb, with a framed-window options file; checks
# the title and the 640 x 480 client area, then ends it with SIGTERM and expects a
# clean exit with nothing leaked.
set -u
game_dir=$1
suppressions=$2

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr" | head -50; exit 1; }

cp -r "$game_dir" "$work/game"
rm -f "$work/game/player.dat"
# Silent, normal speed, 5 lives, framed window, clock shown, default keys.
printf '\x02\0\0\0\0\0\0\0\x05\0\0\0\0\x01\0\0\xcb\0\0\0\xcd\0\0\0\xc8\0\0\0\xd0\0\0\0\x39\0\0\0\x13\0\0\0' \
  > "$work/game/options.cfg"
cp "$work/game/options.cfg" "$work/options.before"

display=""
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
# Under AddressSanitizer, keep Mesa's software GL driver loaded to the end: it keeps
# a few allocations for life, and once the driver is unloaded the leak report can no
# longer tell they were its own.
asan=$(ldd "$work/game/zindle" | grep -o '/[^ ]*libasan[^ ]*' | head -1)
dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1)
if [ -n "$asan" ] && [ -n "$dri" ]; then export LD_PRELOAD="$asan:$dri"; fi
export SDL_AUDIODRIVER=dummy
(cd / && exec "$work/game/zindle") >"$work/stdout" 2>"$work/stderr" &
game_pid=$!

wid=""
for _ in $(seq 1 150); do
  wid=$(xdotool search --name '^The Zidiziriva of Zindle$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before opening its window"
  sleep 0.1
done
[ -n "$wid" ] || fail "no window titled 'The Zidiziriva of Zindle'"

geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "640x480" ] || fail "client area is '$geometry', not 640x480"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"

kill -TERM "$game_pid"
status=""
for _ in $(seq 1 100); do
  if ! kill -0 "$game_pid" 2>/dev/null; then wait "$game_pid"; status=$?; break; fi
  sleep 0.1
done
game_pid_done=$game_pid
game_pid=""
[ -n "$status" ] || { kill -KILL "$game_pid_done"; fail "the game did not end on SIGTERM"; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q -i -E 'leak|still loaded' "$work/stderr" && fail "resources leaked"
cmp -s "$work/game/options.cfg" "$work/options.before" || fail "options.cfg changed"
echo "window smoke test passed: $geometry, exit status 0"
