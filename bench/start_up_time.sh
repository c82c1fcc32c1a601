#!/usr/bin/env bash
# start_up_time.sh [BUILD_DIR] [RUNS] - the time from the game's start to its first
# title frame as a player waits for it: each run a fresh process of game_flow_bench's
# start-up benchmark, with SDL's dummy sound device (the theme really loads and
# plays) and a real window on an Xvfb display of its own (the GL driver included).
# Prints every run and the median. Goal: under 300 ms.
#   bench/start_up_time.sh build 9
set -euo pipefail
build=${1:-build}
runs=${2:-9}
bench="$build/bench/game_flow_bench"
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first" >&2; exit 1; }

display=""
for n in $(seq 170 230); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 100); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

times=()
for i in $(seq 1 "$runs"); do
  ms=$(DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
       "$bench" --benchmark_filter='^StartUpToTitle' --benchmark_format=csv 2>/dev/null |
       awk -F, '/^"StartUpToTitle/ { print $3 }')
  [ -n "$ms" ] || { echo "run $i: the benchmark did not report" >&2; exit 1; }
  printf 'run %d: %.1f ms\n' "$i" "$ms"
  times+=("$ms")
done
printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { printf "median of %d runs: %.1f ms to the first title frame\n", NR, t[int((NR + 1) / 2)] }'
