#!/usr/bin/env bash
# window_message_box_test.sh GAME_DIR SUPPRESSIONS [SHOT_DIR] - message boxes that the
# system cannot show (Xvfb has no X core fonts) drawn in the real game window. First a
# level that cannot be loaded: its "Error!" box must show its caption and text in the
# game's lettering, wait for Enter, and give way to the title. Then a picture missing
# at start-up: its box shows, Enter ends the game with status 1, and stderr names the
# file. Screenshots stay in SHOT_DIR.
set -u
game_dir=$1
suppressions=$2
shot_dir=${3:-}

. "$(dirname "$0")/window_session.sh"
[ -n "$shot_dir" ] || shot_dir="$work/shots"
mkdir -p "$shot_dir"
open_display

tap() { xdotool key --window "$wid" "$1"; sleep 0.15; }

shot() {
  import -window root "$work/root.png" 2>/dev/null || fail "no screenshot for $1"
  convert "$work/root.png" -crop "640x480+$(xdotool getwindowgeometry "$wid" |
    sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1+\2/p')" +repage "$shot_dir/$1.png" || fail "cannot crop $1"
}

# ink IMAGE OUT: where the image has lettering, white on black (the glyphs' cores; their
# dark edges, darker still under a tint, count as background).
ink() { convert "$1" -background black -flatten -colorspace Gray -threshold 50% +repage "$2"; }

# lettered TEXT R,G,B OUT: TEXT laid out as the box lays it out (each picture of the
# game's font and marks followed by a pixel, a space 10 pixels) in the tint R,G,B, as ink.
lettered() {
  local text=$1 tint=$2 pieces=() i c file
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      [A-Z0-9]) file=font/$c.png ;;
      [a-z]) file=font/lcase/${c^^}.png ;;
      .) file=font/period.png ;;
      !) file=font/marks/exclamation.png ;;
      -) file=font/marks/hyphen.png ;;
      /) file=font/marks/slash.png ;;
      ' ') pieces+=(-size 10x1 xc:none); continue ;;
      *) fail "no picture for '$c'" ;;
    esac
    pieces+=("$work/game/$file" -size 1x1 xc:none)
  done
  local r g b
  IFS=, read -r r g b <<<"$tint"
  convert -background none "${pieces[@]}" -gravity north +append +repage -transparent magenta \
    -color-matrix "$(awk -v r="$r" -v g="$g" -v b="$b" 'BEGIN { print r/255, 0, 0, 0, g/255, 0, 0, 0, b/255 }')" \
    "$work/lettered.png" || fail "cannot letter '$text'"
  ink "$work/lettered.png" "$3"
}

# shows NAME TEXT R,G,B W H X Y: the text lettered in the tint R,G,B is found within
# the region of the shot, pixel for pixel but for a few at the glyphs' soft edges.
shows() {
  ink "$shot_dir/$1.png" "$work/seen.png"
  convert "$work/seen.png" -crop "$4x$5+$6+$7" +repage "$work/region.png"
  lettered "$2" "$3" "$work/text.png"
  local error
  error=$(compare -metric RMSE -subimage-search "$work/region.png" "$work/text.png" null: 2>&1 |
    sed -n 's/^[0-9.e+-]* (\([0-9.e+-]*\)).*/\1/p')
  [ -n "$error" ] || fail "$1: '$2' is not shown (nothing like it)"
  awk -v e="$error" 'BEGIN { exit !(e < 0.05) }' || fail "$1: '$2' is not shown (best match $error)"
}
# The tints of the box's caption, text and prompt.
caption="255,200,90" white="255,255,255" prompt="255,240,120"

# A player whose game goes on at the first level, and that level cut short.
prepare_copy() {
  printf 'Tess' >"$work/player.dat"
  head -c 26 /dev/zero >>"$work/player.dat"
  printf 'level01-1.map' >>"$work/player.dat"
  head -c 7 /dev/zero >>"$work/player.dat"
  mv "$work/player.dat" "$work/game/player.dat"
  truncate -s 30 "$work/game/maps/level01-1.map"
}
start_game level
sleep 1
tap Return  # Start Game
sleep 0.5
tap Down    # Tess
tap Return
for _ in $(seq 1 40); do
  grep -q 'could not be loaded' "$work/stderr" && break
  sleep 0.25
done
grep -q "^\[Error!\] The level $work/game/maps/level01-1.map could not be loaded.$" "$work/stderr" ||
  fail "no box for the damaged level on stderr"
sleep 0.5
shot 1-level-box
shows 1-level-box "Error!" $caption 640 40 0 70
shows 1-level-box "The level" $white 560 40 40 110
shows 1-level-box "OK" $prompt 640 40 0 375
sleep 1
shot 2-still-waiting
kill -0 "$game_pid" 2>/dev/null || fail "the game ended while its box waited"
shows 2-still-waiting "Error!" $caption 640 40 0 70
tap Return
sleep 1.5
shot 3-title
title_back() { awk -v m="$(convert "$shot_dir/$1.png" -crop 170x300+0+160 +repage -colorspace Gray -format '%[fx:mean]' info:)" 'BEGIN { exit !(m > 0.05) }'; }
title_back 3-title || fail "the title did not come back after the box"
stop_game level

prepare_copy() { rm -f "$work/game/gfx/hammer.png"; }
: >"$work/stderr"
start_game start-up
sleep 1.5
shot 4-start-up-box
shows 4-start-up-box "Error!" $caption 640 40 0 70
shows 4-start-up-box "An error occurred" $white 560 40 40 110
tap Return
game_ended start-up "Enter on its box" 1
grep -q "Could not load $work/game/gfx/hammer.png" "$work/stderr" || fail "stderr does not name gfx/hammer.png"
echo "window message box test passed: both boxes drawn in the window, status 1 after the failed start-up"
