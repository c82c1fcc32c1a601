#!/usr/bin/env bash
# window_display_test.sh GAME_DIR SUPPRESSIONS [SHOT_DIR] - how the picture reaches a
# real window under Xvfb (1920 x 1080), on a copy of the game whose title picture is
# a checkerboard of single pixels. The window opens at 2x; resized to 1920 x 1080 and
# to 1000 x 700 the picture stays 4:3, centred between black bars, at the largest
# whole multiple that fits, and every pixel of the checkerboard stays a sharp block;
# Alt+Enter switches to full screen and back; the next start opens at the size and in
# the form the window was left in. Screenshots stay in SHOT_DIR.
set -u
game_dir=$1
suppressions=$2
shot_dir=${3:-}

. "$(dirname "$0")/window_session.sh"
[ -n "$shot_dir" ] || shot_dir="$work/shots"
mkdir -p "$shot_dir"
open_display 1920x1080

# The title picture drawn as a checkerboard (a PNG under the JPEG's name: pictures
# are known by their content), so that any blur or uneven scaling shows.
prepare_copy() {
  convert -size 640x480 pattern:gray50 "png:$work/game/gfx/title.jpg" || fail "cannot make the checkerboard"
}

# geometry: the window's client area as WxH+X+Y on the screen.
geometry() {
  xdotool getwindowgeometry "$wid" |
    awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] } /Geometry/ { g = $2 } END { print g "+" x "+" y }'
}

# wait_geometry WANT: until the window's client area is WANT (WxH+X+Y).
wait_geometry() {
  local now=""
  for _ in $(seq 1 50); do
    now=$(geometry)
    [ "$now" = "$1" ] && { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "the window is $now, not $1"
}

# check NAME WINDOW SCALE PICTURE: the screen's picture in SHOT_DIR/NAME.png; in the
# window's area (WxH+X+Y), the picture must cover exactly PICTURE (WxH+X+Y, relative
# to the window) with black around it, and a patch of the checkerboard at the tower's
# left must be exactly the title picture's pixels made SCALE x SCALE blocks.
check() {
  local name=$1 window=$2 scale=$3 want=$4 found
  import -window root "$work/root.png" 2>/dev/null || fail "$name: no screenshot"
  convert "$work/root.png" -crop "$window" +repage "$shot_dir/$name.png" || fail "$name: cannot crop"
  found=$(convert "$shot_dir/$name.png" -bordercolor black -border 1 -fuzz 1% -format '%@' info: |
    awk -F'[x+]' '{ print $1 "x" $2 "+" $3 - 1 "+" $4 - 1 }')
  [ "$found" = "$want" ] || fail "$name: the picture covers $found, not $want"
  local w=${want%%x*} rest=${want#*x}
  local h=${rest%%+*}
  [ $((w * 3)) -eq $((h * 4)) ] || fail "$name: the picture is $w x $h, not 4:3"
  local px py
  px=$(echo "$want" | cut -d+ -f2)
  py=$(echo "$want" | cut -d+ -f3)
  convert "$work/game/gfx/title.jpg" -crop 80x100+10+200 +repage -sample "$((scale * 100))%" "$work/expected.png"
  convert "$shot_dir/$name.png" -crop "$((80 * scale))x$((100 * scale))+$((px + 10 * scale))+$((py + 200 * scale))" \
    +repage "$work/seen.png"
  local error
  error=$(compare -metric AE "$work/seen.png" "$work/expected.png" null: 2>&1)
  [ "$error" = "0" ] || fail "$name: $error pixels of the checkerboard are not sharp ${scale}x blocks"
}

alt_enter() {
  xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
  xdotool key --clearmodifiers alt+Return
}

start_game display
# 1920 x 1080 leaves room for a 2x window and its frame.
size=$(geometry)
[ "${size%%+*}" = "1280x960" ] || fail "the window opened at ${size%%+*}, not 1280x960"
sleep 1
check 1-opened "$size" 2 "1280x960+0+0"

xdotool windowsize "$wid" 1920 1080
xdotool windowmove "$wid" 0 0
wait_geometry "1920x1080+0+0"
check 2-1920x1080 "1920x1080+0+0" 2 "1280x960+320+60"

xdotool windowsize "$wid" 1000 700
wait_geometry "1000x700+0+0"
check 3-1000x700 "1000x700+0+0" 1 "640x480+180+110"

alt_enter
wait_geometry "1920x1080+0+0"
check 4-full-screen "1920x1080+0+0" 2 "1280x960+320+60"
alt_enter
wait_geometry "1000x700+0+0"
check 5-framed-again "1000x700+0+0" 1 "640x480+180+110"

stop_game display
[ "$(cat "$work/game/window.cfg")" = "1000 700" ] || fail "window.cfg holds '$(cat "$work/game/window.cfg")'"
cmp -s "$work/game/options.cfg" "$work/options.before" || fail "options.cfg is not framed again after two Alt+Enter"

start_game reopened keep
size=$(geometry)
[ "${size%%+*}" = "1000x700" ] || fail "the window opened again at ${size%%+*}, not 1000x700"
alt_enter
wait_geometry "1920x1080+0+0"
stop_game reopened
[ "$(od -An -tu1 -j12 -N1 "$work/game/options.cfg" | tr -d ' ')" = "1" ] ||
  fail "Alt+Enter did not keep full screen for the next start"

# Started in full screen, Alt+Enter brings the framed window at its size, centred.
start_game full-screen keep
wait_geometry "1920x1080+0+0"
check 6-started-full-screen "1920x1080+0+0" 2 "1280x960+320+60"
alt_enter
wait_geometry "1000x700+460+190"
check 7-framed-from-full-screen "1000x700+460+190" 1 "640x480+180+110"
stop_game full-screen
echo "window display test passed: 2x at opening, 1x in 1000x700, 2x in 1920x1080 and full screen, sharp"
