#!/bin/bash
# before_after.sh - writes docs/art-before-after.png: the start of each level named, as
# the level book's picture of it stood at a git revision (left) and as the built game
# draws it now (right), for the record of a change of the art.
# Usage: tools/before_after.sh REVISION LEVEL... [--build BUILD_DIR]   (default: build)
#   e.g. tools/before_after.sh 81ff08a level04-5 level08-3 level09-4
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
revision="${1:?usage: before_after.sh REVISION LEVEL... [--build DIR]}"
shift
levels=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        *) levels+=("$1"); shift ;;
    esac
done
[ ${#levels[@]} -gt 0 ] || { echo "before_after.sh: name at least one level" >&2; exit 2; }
sim="$build/zindle-sim"
[ -x "$sim" ] || { echo "before_after.sh: no $sim; build first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pictures=()
for level in "${levels[@]}"; do
    git -C "$root" show "$revision:docs/levels/$level.png" > "$work/$level-full-before.png"
    "$sim" --data "$build/game" --map "$level.map" --input "" --png "$work/$level-full-after.png" > /dev/null
    # The playfield only: 13 x 14 cells from (40, 10).
    for when in before after; do
        convert "$work/$level-full-$when.png" -crop 416x448+40+10 +repage "$work/$level-$when.png"
        pictures+=("$work/$level-$when.png")
    done
done
montage -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -label '%t' "${pictures[@]}" \
    -tile 2x -geometry +6+6 -background '#202020' -fill '#e0e0e0' -pointsize 14 -depth 8 \
    "$root/docs/art-before-after.png"
echo "before_after.sh: wrote $root/docs/art-before-after.png"
