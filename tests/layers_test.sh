#!/usr/bin/env bash
# layers_test.sh CHECK SRC_DIR - the game's folders include only downwards, and the
# check itself catches an include that points up, one that names no layer, and a
# folder that is in no layer.
set -u
check=$1
src=$2
"$check" "$src" || { echo "FAIL: an include in $src points up the layers"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expect_refused() {
  local what=$1 pattern=$2
  if out=$("$check" "$work/src" 2>&1); then echo "FAIL: $what passed the check"; exit 1; fi
  grep -q -- "$pattern" <<<"$out" || { echo "FAIL: $what: the check said '$out', not '$pattern'"; exit 1; }
}
mkdir -p "$work/src/platform" "$work/src/play" "$work/src/screens"
printf '#include "platform/graphics.h"\n#include <vector>\n' >"$work/src/play/hero.cpp"
printf '#include "play/hero.h"\n' >"$work/src/screens/title.cpp"
"$check" "$work/src" >/dev/null || { echo "FAIL: includes that point down were refused"; exit 1; }

printf '// a comment\n  #include "screens/title.h"\n' >"$work/src/play/shots.cpp"
expect_refused "play including screens" "play/shots.cpp:2 includes screens/"
rm "$work/src/play/shots.cpp"

printf '#include "gadgets/widget.h"\n' >"$work/src/play/shots.cpp"
expect_refused "an include of no layer" "play/shots.cpp:1 includes gadgets/"
rm "$work/src/play/shots.cpp"

mkdir -p "$work/src/gadgets"
expect_refused "a folder of no layer" "src/gadgets/ is in no layer"
echo "layers test passed"
