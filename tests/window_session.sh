# window_session.sh - sourced by the tests that run the real game in a real window: a
# work directory removed on exit, an Xvfb display of the test's own, and the game
# started from a fresh copy of its directory, found by its title, and seen to end
# cleanly. The caller sets game_dir and suppressions first.

# Silent, normal speed, 5 lives, framed window, clock shown, default keys.
windowed_options='\x02\0\0\0\0\0\0\0\x05\0\0\0\0\x01\0\0\xcb\0\0\0\xcd\0\0\0\xc8\0\0\0\xd0\0\0\0\x39\0\0\0\x13\0\0\0'

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
wid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && sed 's/^/  game: /' "$work/stderr" | head -50; exit 1; }

# open_display [WxH]: an Xvfb server on a display of its own, as DISPLAY; its screen
# is 1024x768 unless WxH is given. The server picks the number itself, taking the
# first whose sockets it can claim, so that tests running at once, and runs in other
# roots on the same machine (whose lock files this one cannot see), never share one.
open_display() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local n=""
  for _ in $(seq 1 200); do
    n=$(tr -dc '0-9' <"$work/display" 2>/dev/null)
    [ -n "$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
    sleep 0.05
  done
  [ -n "$n" ] || fail "Xvfb named no display"
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
  export SDL_AUDIODRIVER=dummy
}

# start_game LABEL [KEEP]: a fresh copy of the game in $work/game, without players and
# with the windowed options (kept in $work/options.before), started from another
# working directory; waits for its window, $wid. A test may define prepare_copy to
# change the copy before it starts. With KEEP, the copy of the last start is started
# again as it is.
start_game() {
  if [ -z "${2:-}" ]; then
    rm -rf "$work/game"
    cp -r "$game_dir" "$work/game"
    rm -f "$work/game/player.dat" "$work/game/window.cfg"
    printf "$windowed_options" >"$work/game/options.cfg"
    cp "$work/game/options.cfg" "$work/options.before"
    [ "$(type -t prepare_copy)" = function ] && prepare_copy
  fi
  launch_game "$1" "$work/game/zindle"
}

# launch_game LABEL PROGRAM: starts PROGRAM from another working directory, its output
# in $work/stdout and $work/stderr, and waits for its window, $wid.
launch_game() {
  # Under AddressSanitizer, keep Mesa's software GL driver loaded to the end: it keeps
  # a few allocations for life, and once the driver is unloaded the leak report can
  # no longer tell they were its own.
  local asan dri preload=""
  asan=$(ldd "$2" | grep -o '/[^ ]*libasan[^ ]*' | head -1)
  dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1)
  if [ -n "$asan" ] && [ -n "$dri" ]; then preload="$asan:$dri"; fi
  (cd / && LD_PRELOAD="$preload" exec "$2") >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  wid=""
  for _ in $(seq 1 600); do
    wid=$(xdotool search --name '^The Zidiziriva of Zindle$' 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "$1: the game ended before opening its window"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "$1: no window titled 'The Zidiziriva of Zindle'"
}

# client_area: waits until the window's client area is 640 x 480 and sets crop to it
# as WxH+X+Y on the screen, for cutting the game's picture out of a screenshot.
client_area() {
  local geometry size="" position
  crop=""
  for _ in $(seq 1 50); do
    geometry=$(xdotool getwindowgeometry "$wid")
    size=$(echo "$geometry" | sed -n 's/.*Geometry: //p')
    position=$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
    [ "$size" = "640x480" ] && [ -n "$position" ] && { crop="640x480$position"; return; }
    sleep 0.1
  done
  fail "the window's client area is '$size', not 640x480"
}

# game_ended LABEL HOW [STATUS]: waits up to 10 s for the game to end (HOW says what
# should have ended it), then expects the status (0 unless given) and nothing leaked.
game_ended() {
  local status=""
  for _ in $(seq 1 100); do
    if ! kill -0 "$game_pid" 2>/dev/null; then wait "$game_pid"; status=$?; break; fi
    sleep 0.1
  done
  [ -n "$status" ] || fail "$1: $2 did not end the game"
  game_pid=""
  [ "$status" -eq "${3:-0}" ] || fail "$1: exit status $status, not ${3:-0}"
  if grep -q -i -E 'leak|still loaded' "$work/stderr"; then fail "$1: resources leaked"; fi
}

# stop_game LABEL: SIGTERM, then a clean exit.
stop_game() {
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the game ended by itself"
  kill -TERM "$game_pid"
  game_ended "$1" SIGTERM
}
