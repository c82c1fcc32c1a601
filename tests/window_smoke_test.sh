#!/usr/bin/env bash
# window_smoke_test.sh GAME_DIR SUPPRESSIONS - starts the game from a copy of its
# directory in a real window under Xvfb, with a framed-window options file; checks
# the title and the 640 x 480 client area, then ends it with SIGTERM and expects a
# clean exit with nothing leaked.
set -u
game_dir=$1
suppressions=$2

. "$(dirname "$0")/window_session.sh"
open_display
start_game smoke

geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "640x480" ] || fail "client area is '$geometry', not 640x480"
sleep 0.5
stop_game smoke
cmp -s "$work/game/options.cfg" "$work/options.before" || fail "options.cfg changed"

# Once more with sound, on SDL's dummy device: the theme plays, the other songs are
# made ready meanwhile, and all of it ends with the game, nothing leaked.
windowed_options='\x00'"${windowed_options#'\x02'}"
start_game "smoke with sound"
sleep 1
stop_game "smoke with sound"
echo "window smoke test passed: $geometry, exit status 0, silent and with sound"
