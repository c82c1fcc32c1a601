#!/usr/bin/env bash
# end_to_end_test.sh - the real game in a real window under Xvfb, on a copy of its
# directory started from another working directory: from the title through a new
# player's name, the intro story and the question into the first level, then back to
# the title and out through its exit item. Each stage's screenshot is checked and kept.
#
#   end_to_end_test.sh --game DIR --suppressions FILE --shots DIR [--docs DIR]
#
#   --game DIR          the built game tree (build/game)
#   --suppressions FILE LeakSanitizer suppressions for the system's libraries
#   --shots DIR         where the screenshots of every stage are kept
#   --docs DIR          also copy the title, a story page and the first level there as
#                       title.png, story.png and level.png (the README's pictures)
set -u

game_dir="" suppressions="" shot_dir="" docs_dir=""
while [ $# -gt 0 ]; do
  case $1 in
    --game) game_dir=$2; shift 2 ;;
    --suppressions) suppressions=$2; shift 2 ;;
    --shots) shot_dir=$2; shift 2 ;;
    --docs) docs_dir=$2; shift 2 ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
  esac
done
[ -n "$game_dir" ] && [ -n "$suppressions" ] && [ -n "$shot_dir" ] || { sed -n '2,13p' "$0"; exit 2; }

. "$(dirname "$0")/window_session.sh"
[ -f "$game_dir/maps/level01-1.map" ] || fail "$game_dir/maps/level01-1.map is missing: a new game starts there"
mkdir -p "$shot_dir"
rm -f "$shot_dir"/*.png
open_display
start_game end-to-end
# The screen's picture of the window's client area: 640 x 480 at its position.
client_area

# The game reads some keys as held in the frame (Shift, Space, Escape), and a press
# and its release sent together are never seen held: those go down and up apart.
tap() { xdotool key --window "$wid" "$1"; sleep 0.15; }
down() { xdotool keydown --window "$wid" "$1"; sleep 0.15; }
up() { xdotool keyup --window "$wid" "$1"; sleep 0.15; }

# shot NAME: the window's picture in SHOTS/NAME.png.
shot() {
  import -window root "$work/root.png" 2>/dev/null || fail "no screenshot for $1"
  convert "$work/root.png" -crop "$crop" +repage "$shot_dir/$1.png" || fail "cannot crop $1"
}
# mean NAME W H X Y: the mean brightness (0 .. 1) of a region of a screenshot.
mean() { convert "$shot_dir/$1.png" -crop "$2x$3+$4+$5" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# difference NAME PICTURE W H X Y PX PY: how far the region W x H at (X, Y) of a
# screenshot is from the region at (PX, PY) of one of the game's pictures (0 .. 1).
difference() {
  convert "$shot_dir/$1.png" -crop "$3x$4+$5+$6" +repage "$work/a.png"
  convert "$2" -crop "$3x$4+$7+$8" +repage "$work/b.png"
  compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
# pixels NAME COLOUR W H X Y: how many pixels of a region are (nearly) that colour.
pixels() {
  convert "$shot_dir/$1.png" -crop "$3x$4+$5+$6" +repage -fuzz 6% -fill white -opaque "$2" \
    -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# wait_for WHAT SECONDS CHECK...: screenshots WHAT until CHECK holds for it.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  for _ in $(seq 1 $((seconds * 4))); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
    shot "$what"
    "$@" "$what" && return 0
    sleep 0.25
  done
  fail "no $what after ${seconds}s (see $shot_dir/$what.png)"
}

# The tower and the sky left of the menu are the title picture, as it is on disk.
title_shown() { below "$(difference "$1" "$work/game/gfx/title.jpg" 170 300 0 160 0 160)" 0.03; }
wait_for 1-title 30 title_shown

tap Return
sleep 1
shot 2-name-prompt
name_colour="rgb(255,225,170)"
[ "$(pixels 2-name-prompt "$name_colour" 400 30 100 140)" -eq 0 ] || fail "a name is shown before one was typed"
down Shift_L
tap z
up Shift_L
tap e
tap d
sleep 0.5
shot 2-name
typed=$(pixels 2-name "$name_colour" 400 30 100 140)
[ "$typed" -ge 60 ] || fail "the typed name does not appear ($typed pixels of its colour)"

# The intro story, revealed seven times as fast with Space held, a page a key.
tap Return
story_page() { above "$(mean "$1" 530 240 70 90)" 0.08 && above "$(pixels "$1" "rgb(180,180,180)" 400 20 50 370)" 40; }
down space
wait_for 3-story 10 story_page
up space
tap Return
down space
wait_for 4-story 10 story_page
up space
tap Return
sleep 1.5
# The question and its two answers, on the story's erased page.
question() {
  above "$(mean "$1" 400 30 70 90)" 0.08 && above "$(mean "$1" 380 70 90 160)" 0.08 &&
    below "$(mean "$1" 530 70 70 250)" 0.01
}
wait_for 5-question 10 question

# Yes, I am ready: the first floor's page with its picture, then the level.
tap Return
floor_page() { below "$(difference "$1" "$work/game/gfx/hint1.png" 440 100 100 320 0 0)" 0.03; }
wait_for 6-floor 10 floor_page
# The playfield at (40, 10), lit and drawn from the level's tiles, and the panel
# beside it with the five lives, once the fade-in is over.
convert "$work/game/gfx/5.png" -fill black -opaque magenta -alpha off "$work/five.png"
level_shown() {
  above "$(mean "$1" 416 448 40 10)" 0.2 &&
    above "$(convert "$shot_dir/$1.png" -crop 416x448+40+10 +repage -format '%k' info:)" 12 &&
    below "$(difference "$1" "$work/five.png" 13 22 585 40 0 0)" 0.05
}
wait_for 7-level 30 level_shown
sleep 1.5
shot 7-level
level_shown 7-level || fail "the level's picture changed into something else"

# Back to the title with Escape, and out through its exit item.
down Escape
up Escape
wait_for 8-title-again 10 title_shown
tap Down
tap Down
tap Down
tap Return
game_ended end-to-end "the exit item"
saved=$(od -An -c -N 50 "$work/game/player.dat" | tr -d ' \n')
case $saved in
  Zed\\0*level01-1.map\\0*) ;;
  *) fail "player.dat does not hold Zed at level01-1.map: $saved" ;;
esac
[ "$(stat -c %s "$work/game/player.dat")" -eq 50 ] || fail "player.dat holds more than one player"
cmp -s "$work/game/options.cfg" "$work/options.before" || fail "options.cfg changed"

if [ -n "$docs_dir" ]; then
  mkdir -p "$docs_dir"
  cp "$shot_dir/1-title.png" "$docs_dir/title.png"
  cp "$shot_dir/3-story.png" "$docs_dir/story.png"
  cp "$shot_dir/7-level.png" "$docs_dir/level.png"
fi
echo "end-to-end test passed: title, name, story, question, floor 1, level, exit; screenshots in $shot_dir"
