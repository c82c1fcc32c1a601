#!/bin/bash
# level_book.sh - writes the level book: a picture of every level's start under docs/levels/
# and the table of assets/maps/README.md (name, floor, ideas, solution length in steps)
# with the figures of zindle-level-facts, and the solver's findings recorded by
# tools/level_solve.sh (run that first, by hand, whenever a level changes).
# Usage: tools/level_book.sh [BUILD_DIR]   (default: build; the content must be built)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
sim="$build/zindle-sim"
facts="$build/zindle-level-facts"
game="$build/game"
pictures="$root/docs/levels"
book="$root/assets/maps/README.md"

for tool in "$sim" "$facts"; do
    [ -x "$tool" ] || { echo "level_book.sh: no $tool; build first" >&2; exit 1; }
done
mkdir -p "$pictures"

# The median of the numbers on standard input.
median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

rows="$(mktemp)"
trap 'rm -f "$rows" "$rows.all" "$rows.solved"' EXIT
# Per level searched: the shortest win found with its budget, and whether every idea
# was proven necessary.
: > "$rows.solved"
if [ -f "$root/docs/levels/solver.tsv" ]; then "$root/tools/level_solve.sh" --summary > "$rows.solved"; fi
{
    echo "# The level book"
    echo
    echo "Every level of the tower, the tutorial's lessons and the boss level's retry, each with"
    echo "a picture of its start, its floor, the ideas it is made of and the length of its"
    echo "solution in play steps of 16 ms. Written by \`tools/level_book.sh\`; run it again after"
    echo "changing a level (the content must be built). A level's ideas are the tiles and"
    echo "monsters with rules of their own that stand in its cells, magic shots when its hearts"
    echo "carry any, and the power-up it offers; the Dark Wizard's level also counts its fight."
    echo
    echo "The last two columns are zindle-solve's, recorded in \`docs/levels/solver.tsv\` by"
    echo "\`tools/level_solve.sh\` for floors 1 to 10: the shortest win it found, with the states it"
    echo "could search (\"the shortest\" when it searched all that could be shorter), and, for each"
    echo "idea it can forbid, whether a win without it was found (skippable), none can be (needed:"
    echo "none within twice the solution's steps; buttons by rule, since the chest opens only while"
    echo "all are held), or the budget ran out (unproven). \"Unused\" marks an idea the solution"
    echo "itself never touches: a win without it shows the book lists too much, not a hole."
    echo
    echo "| picture | level | floor | ideas | solution steps | shortest win found | every idea proven necessary |"
    echo "|---|---|---|---|---|---|---|"
    "$facts" --assets "$root/assets" --game "$game" > "$rows.all"
    while IFS=$'\t' read -r name floor ideas steps; do
        "$sim" --data "$game" --map "$name.map" --input "" --png "$pictures/$name.png" > /dev/null
        solved="$(awk -F'\t' -v n="$name" '$1 == n { print $3 " | " $4 }' "$rows.solved")"
        echo "| ![$name](../../docs/levels/$name.png) | $name | $floor | $ideas | $steps | ${solved:-- | -} |"
        count="$(echo "$ideas" | awk -F', ' '{ print ($0 == "" ? 0 : NF) }')"
        case "$floor" in *retry*) ;; [0-9]*) echo "$floor $count $steps" >> "$rows" ;; esac
    done < "$rows.all"
    echo
    echo "## By floor"
    echo
    echo "| floor | levels | median ideas | median solution steps |"
    echo "|---|---|---|---|"
    for floor in $(awk '{ print $1 }' "$rows" | sort -n | uniq); do
        levels="$(awk -v f="$floor" '$1 == f' "$rows" | wc -l)"
        ideas="$(awk -v f="$floor" '$1 == f { print $2 }' "$rows" | median)"
        steps="$(awk -v f="$floor" '$1 == f { print $3 }' "$rows" | median)"
        echo "| $floor | $levels | $ideas | $steps |"
    done
    echo
    echo "## The art"
    echo
    echo "Contact sheets of every picture and the figures of the builder's readability checks"
    echo "(\`tools/contact_sheets.sh\`): [tiles](../../docs/sheets/tiles.png),"
    echo "[monsters](../../docs/sheets/monsters.png), [hero](../../docs/sheets/hero.png),"
    echo "[effects](../../docs/sheets/effects.png), [letter font](../../docs/sheets/screens-font.png),"
    echo "[menus](../../docs/sheets/screens-menus.png), [story](../../docs/sheets/screens-story.png),"
    echo "[checks](../../docs/sheets/checks.txt). Levels 04-2, 08-3 and 10-4"
    echo "[before and after](../../docs/art-before-after.png) the pass that raised walls off the floor"
    echo "(\`tools/before_after.sh\`)."
} > "$book"
echo "level_book.sh: wrote $book and the pictures in $pictures"
