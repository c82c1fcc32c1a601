#!/usr/bin/env bash
# docs_screens.sh - renews the pictures of docs/ that the end-to-end test does not
# reach: the save slots with three players' progress, the panel of level 1-2, the
# options' song test, two pages of the credits, and the Dark Wizard's hall during
# his speech and once he is beaten. The real game runs in a window under Xvfb on a
# copy of its tree; the hall's frames are zindle-sim's pictures of its solution.
# Usage: tools/docs_screens.sh [BUILD_DIR]   (default: build; build it first)
set -u

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
game_dir="$build/game"
suppressions="$root/tests/lsan_suppressions.txt"
docs="$root/docs"
[ -x "$game_dir/zindle" ] && [ -x "$build/zindle-sim" ] || { echo "docs_screens.sh: build $build first" >&2; exit 1; }

. "$root/tests/window_session.sh"
mkdir -p "$docs"

tap() { xdotool key --window "$wid" "$1"; sleep 0.2; }
shot() { import -window "$wid" "$docs/$1.png" 2>/dev/null || fail "no screenshot for $1"; }

# A player record: the name in 30 bytes and the level's file name in 20, zero-padded.
player() { printf '%s' "$1" | head -c 30; head -c $((30 - ${#1})) /dev/zero; printf '%s' "$2"; head -c $((20 - ${#2})) /dev/zero; }

open_display
start_game docs
{ player Zed level01-2.map; player Ada level04-3.map; player Mira level11-1.map; } >"$work/game/player.dat"
sleep 3

tap Return
sleep 1
shot slots

# Zed goes on at level 1-2, which has no floor page: the level fades in at once.
tap Down
tap Return
sleep 3
shot hud

tap Escape
sleep 1.5
tap Down
tap Return
sleep 0.5
for _ in 1 2 3 4 5; do tap Down; done
tap Right
sleep 0.5
shot options

# The credits from the title, the sound page and the libraries: page p is fully
# shown 2.4 s into its 4.8 s.
tap Escape
sleep 1
tap Down
tap Down
tap Return
started=$(date +%s.%N)
for page in 6 9; do
  wait=$(awk -v s="$started" -v now="$(date +%s.%N)" -v p="$page" 'BEGIN { w = s + 4.8 * p + 2.4 - now; print (w > 0 ? w : 0) }')
  sleep "$wait"
  shot "credits-$page"
done
stop_game docs

# The hall: all four lines of the speech on the wall, and the Wizard just beaten.
solution="U65 . 622 U32 . 37 U32 L80 U80 U16 R32 R32 L32 D32 D S . 10 D32 R16 D32 R80 U16 . 600"
"$build/zindle-sim" --data "$game_dir" --map level11-1.map --input "$solution" --frames 660 --png "$docs/boss-speech.png" >/dev/null
"$build/zindle-sim" --data "$game_dir" --map level11-1.map --input "$solution" --frames 1295 --png "$docs/boss-beaten.png" >/dev/null
echo "docs_screens.sh: wrote the pictures in $docs"
