#!/usr/bin/env bash
# package_test.sh BUILD_DIR - the game installed the Debian way into a DESTDIR, and
# packaged: the layout, crisp icons at every size, the desktop entry and the AppStream
# metadata as their validators see them, the command of the entry for two prefixes,
# and the .deb's fields with lintian's verdict (no errors; every tag it reports is
# printed).
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

app_id=$(sed -n 's/^ZINDLE_APP_ID:STRING=//p' "$build/CMakeCache.txt")
[ -n "$app_id" ] || fail "no ZINDLE_APP_ID in $build/CMakeCache.txt"

DESTDIR="$work/dest" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
root="$work/dest/usr"
[ -x "$root/games/zindle" ] || fail "no executable games/zindle"
for folder in font gfx maps monsters music sounds tiles; do
  [ -d "$root/share/games/zindle/$folder" ] || fail "no share/games/zindle/$folder"
done
for saved in options.cfg player.dat window.cfg; do
  [ ! -e "$root/share/games/zindle/$saved" ] || fail "a saved file was installed: $saved"
done
[ -f "$root/share/games/zindle/maps/level01-1.map" ] || fail "the first level is not installed"
[ -f "$root/share/man/man6/zindle.6.gz" ] || fail "no manual page"
[ -f "$root/share/doc/zindle/copyright" ] || fail "no copyright file"

# Each icon is one picture scaled by a whole number: sampling it back down gives the
# small one exactly, pixel for pixel.
icon() { echo "$root/share/icons/hicolor/$1x$1/apps/$app_id.png"; }
for size in 16 32 48 64 128 256; do
  [ -f "$(icon "$size")" ] || fail "no icon of $size pixels"
  [ "$(identify -format '%wx%h' "$(icon "$size")")" = "${size}x$size" ] || fail "the $size icon is not $size pixels square"
done
for pair in 48:16 64:32 128:32 256:32; do
  big=${pair%:*} small=${pair#*:}
  convert "$(icon "$big")" -sample "${small}x$small" "$work/sampled.png"
  differing=$(compare -metric AE "$work/sampled.png" "$(icon "$small")" null: 2>&1)
  [ "$differing" = "0" ] || fail "the $big icon is not the $small one scaled up crisply ($differing pixels differ)"
done
[ "$(convert "$(icon 16)" -format '%[fx:minima.a]' info:)" = "0" ] || fail "the icon has no transparent background"
# The window shows the same hero as the desktop's menu.
differing=$(compare -metric AE "$root/share/games/zindle/gfx/icon.png" "$(icon 64)" null: 2>&1)
[ "$differing" = "0" ] || fail "the window's icon is not the desktop's ($differing pixels differ)"

entry="$root/share/applications/$app_id.desktop"
[ -f "$entry" ] || fail "no desktop entry $app_id.desktop"
echo "--- the installed desktop entry"
cat "$entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
grep -qx 'Exec=/usr/games/zindle' "$entry" || fail "the entry does not start /usr/games/zindle"
grep -qx "Icon=$app_id" "$entry" || fail "the entry's icon is not $app_id"
grep -qx 'Categories=Game;LogicGame;' "$entry" || fail "the entry's categories are not Game;LogicGame;"
metainfo="$root/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo $app_id.metainfo.xml"
echo "--- appstreamcli validate --no-net"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
for part in '<description>' '<screenshot' '<content_rating type="oars-1.1">' "<launchable type=\"desktop-id\">$app_id.desktop"; do
  grep -q "$part" "$metainfo" || fail "the metainfo has no $part"
done

# Another prefix: the entry starts the executable where that prefix put it.
DESTDIR="$work/opt" cmake --install "$build" --prefix /opt/zindle >/dev/null 2>&1 || fail "install to /opt/zindle failed"
grep -qx 'Exec=/opt/zindle/games/zindle' "$work/opt/opt/zindle/share/applications/$app_id.desktop" ||
  fail "installed under /opt/zindle, the entry does not start /opt/zindle/games/zindle"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"
[ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "the package's section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 timgm6mb-soundfont; do
  grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
dpkg-deb -c "$deb" | grep ' ./usr/games/zindle$' >/dev/null || fail "the package has no /usr/games/zindle"
echo "--- lintian $(basename "$deb")"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
grep -v 'running with root privileges' "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
echo "package test passed: $(basename "$deb"), lintian $(grep -c '^W: ' "$work/lintian.log") warnings, no errors"
