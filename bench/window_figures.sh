#!/usr/bin/env bash
# window_figures.sh [BUILD_DIR] - the figures of how light the game is on the machine,
# measured in a virtual display (Xvfb, 1920 x 1440) that the script starts itself:
#   1. one present at 1x, 2x and 3x (build/bench/present_bench);
#   2. start-up to the first title frame, with a sound device (SDL's dummy audio
#      driver) and without sound (build/bench/game_flow_bench on the X11 driver);
#   3. the title screen left idle in a 2x window: the share of one core that the whole
#      game process (all of its threads) takes, silent and with sound.
# Run it on an otherwise quiet machine; every figure is printed as it is measured.
set -u
build=${1:-build}
build=$(cd "$build" && pwd)
seconds=${IDLE_SECONDS:-10}

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 460 499); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 1920x1440x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=dummy

echo "== one present (1x, 2x, 3x) =="
"$build/bench/present_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E '^Present.*median' 

echo "== start-up to the first title frame (X11 window) =="
SDL_VIDEODRIVER=x11 "$build/bench/game_flow_bench" --benchmark_filter=StartUp 2>/dev/null | grep -E '^StartUp'

# Share of one core over the next $seconds seconds for a process: its user and system
# time from /proc, all threads included.
core_share() {
  local ticks_per_second before after
  ticks_per_second=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$1/stat")
  awk -v a="$before" -v b="$after" -v t="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%.1f %% of one core\n", 100 * (b - a) / t / s }'
}

# title_idle LABEL SOUND_BYTE: the game on a copy of its tree, in a 2x framed window.
title_idle() {
  rm -rf "$work/game"
  cp -r "$build/game" "$work/game"
  rm -f "$work/game/player.dat" "$work/game/window.cfg"
  printf "\\x$2\\0\\0\\0\\0\\0\\0\\0\\x05\\0\\0\\0\\0\\x01\\0\\0\\xcb\\0\\0\\0\\xcd\\0\\0\\0\\xc8\\0\\0\\0\\xd0\\0\\0\\0\\x39\\0\\0\\0\\x13\\0\\0\\0" \
    >"$work/game/options.cfg"
  (cd / && exec "$work/game/zindle") >/dev/null 2>"$work/stderr" &
  game_pid=$!
  local wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^The Zidiziriva of Zindle$' 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "$1: the game opened no window"; return; }
  xdotool windowsize "$wid" 1280 960
  sleep 2
  printf '%s: ' "$1"
  core_share "$game_pid"
  kill -TERM "$game_pid"
  wait "$game_pid" 2>/dev/null
  game_pid=""
}

echo "== the title screen, idle, in a 2x window (${seconds} s) =="
title_idle "silent" 02
title_idle "with sound (dummy device)" 00
