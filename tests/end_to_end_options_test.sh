#!/usr/bin/env bash
# end_to_end_options_test.sh GAME_DIR SUPPRESSIONS [SHOT_DIR] - two runs of the game in
# a real window under Xvfb, each on a copy of its directory. The first changes the Up
# key in the options' control set-up and leaves through the exit item: "options.cfg"
# must then hold the new code and nothing else new. The second makes a new player who
# asks for instructions: the tutorial's first page must appear, and its first
# demonstration must play and end in the next page. Screenshots stay in SHOT_DIR.
set -u
game_dir=$1
suppressions=$2
shot_dir=${3:-}

. "$(dirname "$0")/window_session.sh"
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
# The windowed options with Up bound to A (code 30).
options_after='\x02\0\0\0\0\0\0\0\x05\0\0\0\0\x01\0\0\xcb\0\0\0\xcd\0\0\0\x1e\0\0\0\xd0\0\0\0\x39\0\0\0\x13\0\0\0'
open_display

# start_game with the window focused, for keys sent without a window.
start_focused_game() {
  start_game "$1"
  xdotool windowfocus --sync "$wid" || fail "$1: cannot focus the window"
}

keys() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.15
  done
}

shot() {
  import -window "$wid" "$work/$1.png" 2>/dev/null || fail "no screenshot $1"
  [ -n "$shot_dir" ] && cp "$work/$1.png" "$shot_dir/$1.png"
  return 0
}

# mean SHOT W H X Y: the mean brightness (0 .. 1) of a region of a screenshot.
mean() { "$convert" "$work/$1.png" -crop "$2x$3+$4+$5" +repage -colorspace Gray -format '%[fx:mean]' info:; }
brighter() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# wait_for WHAT SECONDS CONDITION...: polls screenshots until the condition holds.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local i
  for i in $(seq 1 $((seconds * 4))); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
    shot poll
    "$@" && return 0
    sleep 0.25
  done
  fail "no $what after ${seconds}s"
}

[ -n "$shot_dir" ] && mkdir -p "$shot_dir"

# ---- Run 1: the options ----
start_focused_game options
title_shown() { brighter "$(mean poll 640 480 0 0)" 0.05; }
wait_for "title screen" 30 title_shown
keys Down Return
sleep 1.5
shot options_menu
keys Down Down Down Down Down Down Down Return
sleep 2.5  # the 90-frame slide
shot options_controls
keys Return
sleep 0.3
shot options_awaiting
keys a
sleep 0.3
shot options_bound
keys Down Down Down Down Down Down Return Down Down Return
sleep 1
printf "$options_after" >"$work/options.expected"
cmp -s "$work/game/options.cfg" "$work/options.expected" ||
  fail "options.cfg holds $(od -An -tx1 "$work/game/options.cfg" | tr -d '\n'), not Up bound to A"
stop_game options
echo "options: Up bound to A and saved in options.cfg"

# ---- Run 2: a new player asks for instructions ----
start_focused_game tutorial
wait_for "title screen" 30 title_shown
keys Return
sleep 1
keys z e d Return
# The intro story and the question, typed fast with Space held; a fresh press ends
# each page, and the question ignores Space.
for _ in $(seq 1 40); do
  xdotool keydown space
  sleep 0.25
  xdotool keyup space
  sleep 0.05
done
keys Down Return
# The controls table of the first page: the restart key's picture at (410, 290),
# where neither the question nor the hero's walk-in draws anything.
first_page() { brighter "$(mean poll 30 20 410 290)" 0.02 && brighter "$(mean poll 400 30 90 90)" 0.02; }
wait_for "first tutorial page" 40 first_page
shot tutorial_page

# Through two pages and their waits into the first demonstration, typing with
# Enter held.
for _ in 1 2 3; do
  xdotool keydown Return
  sleep 1.5
  xdotool keyup Return
  sleep 0.2
done
playfield() { brighter "$(mean poll 400 40 50 300)" 0.05; }
wait_for "first demonstration" 20 playfield
sleep 1.5  # the level's fade-in
shot demo_a
sleep 1
shot demo_b
sleep 1
shot demo_c
changed=$("$convert" "$work/demo_a.png" "$work/demo_c.png" -compose difference -composite -crop 416x448+40+10 \
  +repage -colorspace Gray -format '%[fx:maxima]' info:)
brighter "$changed" 0.1 || fail "the demonstration's picture does not change: the hero stands still"
# It plays to its end and the next page follows, on black below its lines.
next_page() { brighter "$(mean poll 400 30 90 90)" 0.02 && ! brighter "$(mean poll 400 40 50 300)" 0.01; }
wait_for "page after the first demonstration" 120 next_page
shot tutorial_after_demo
stop_game tutorial
echo "tutorial: first page shown, first demonstration played into the next page"
echo "end-to-end options and tutorial test passed"
