#!/usr/bin/env bash
# window_installed_test.sh BUILD_DIR SUPPRESSIONS - the game installed into a DESTDIR
# with the prefix /usr, started from another working directory in a real window
# under Xvfb: it finds its content from its own place (DESTDIR/usr/share/games/zindle),
# reaches the title, and saves a new player in the user's data folder
# ($XDG_DATA_HOME/zindle), never in the installed tree; then ends cleanly.
set -u
build=$1
suppressions=$2

. "$(dirname "$0")/window_session.sh"
DESTDIR="$work/dest" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
installed="$work/dest/usr"
content="$installed/share/games/zindle"
saves="$work/data/zindle"
# The windowed options, where the installed game looks first.
mkdir -p "$saves"
printf "$windowed_options" >"$saves/options.cfg"
chmod 700 "$saves"
find "$content" -type f -print0 | sort -z | xargs -0 md5sum >"$work/content.before"

open_display
# The user's data folder is the one the installed game saves in.
export XDG_DATA_HOME="$work/data"
launch_game installed "$installed/games/zindle"
client_area

# The tower and the sky left of the menu are the installed title picture.
title_shown() {
  import -window root "$work/root.png" 2>/dev/null || return 1
  convert "$work/root.png" -crop "$crop" +repage -crop 170x300+0+160 +repage "$work/a.png"
  convert "$content/gfx/title.jpg" -crop 170x300+0+160 +repage "$work/b.png"
  local d
  d=$(compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v a="$d" 'BEGIN { exit !(a < 0.03) }'
}
shown=""
for _ in $(seq 1 120); do
  kill -0 "$game_pid" 2>/dev/null || fail "the installed game ended before its title"
  title_shown && { shown=yes; break; }
  sleep 0.25
done
[ -n "$shown" ] || fail "the installed game did not reach its title"

# A new player, saved where the player's files belong.
tap() { xdotool key --window "$wid" "$1"; sleep 0.15; }
tap Return
sleep 1
tap i
tap v
tap y
tap Return
for _ in $(seq 1 40); do [ -f "$saves/player.dat" ] && break; sleep 0.25; done
[ "$(stat -c %s "$saves/player.dat" 2>/dev/null)" = 50 ] || fail "the new player is not in $saves/player.dat"
stop_game installed
find "$content" -type f -print0 | sort -z | xargs -0 md5sum | cmp -s - "$work/content.before" || fail "the installed content changed"
for saved in options.cfg player.dat window.cfg; do
  [ ! -e "$content/$saved" ] && [ ! -e "$installed/games/$saved" ] || fail "$saved was written into the installed tree"
done
grep -q 'Could not' "$work/stderr" && fail "the installed game missed a file"
echo "installed window test passed: the title from $content, the player saved in $saves"
