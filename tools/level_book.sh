#!/bin/bash
# level_book.sh - writes the level book: a picture of every level's start under docs/levels/
# and the table of assets/maps/README.md (name, floor, the ideas its solution uses, its
# designed length, steps with input and decisions) with the figures of
# zindle-level-facts, and the solver's findings recorded by tools/level_solve.sh (run
# that first, by hand, whenever a level changes).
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
    echo "a picture of its start, its floor and what its solution asks of the player, measured"
    echo "by playing the solution on the game's own engine. Written by \`tools/level_book.sh\`;"
    echo "run it again after changing a level (the content must be built)."
    echo
    echo "- **Ideas used**: the rules the solution touches, as zindle-solve watches for them:"
    echo "  magic shots fired, crates pushed, the bridge laid, the hammer used, buttons held,"
    echo "  ice slid on, sand walked, grates crossed, a raft ridden; and per kind of monster,"
    echo "  frozen, sent flying, pushed (frozen), afloat, on a button, mirrors (takes a heart or"
    echo "  the chest), shoves (pushes the hero or a mirror monster), stuns or kills a mirror"
    echo "  monster. What only stands in a level's cells counts for nothing."
    echo "- **Designed steps**: the length of the solution in play steps of 16 ms."
    echo "- **Input steps**: the steps in which the hero acts on input: he starts a walk (or a"
    echo "  push), fires a shot or uses the power-up, or his own walk carries him on to the next"
    echo "  half cell. Sliding on ice, riding a raft, being shoved and waiting are not, nor is a"
    echo "  key held against a wall."
    echo "- **Decisions**: turns (a walk in another direction than the last; the first walk is"
    echo "  one), the starts of pushes (a walk that moves a block or a frozen monster after one"
    echo "  that moved nothing), and shots or uses of the power-up. Waits are none."
    echo
    echo "The last two columns are zindle-solve's, recorded in \`docs/levels/solver.tsv\` by"
    echo "\`tools/level_solve.sh\` for floors 1 to 10: the shortest win it found, with the states it"
    echo "could search (\"the shortest\" when it searched all that could be shorter), and, for each"
    echo "idea of what stands in the level's cells that it can forbid, whether a win without it"
    echo "was found (skippable), none can be (needed: none within twice the solution's steps;"
    echo "buttons by rule, since the chest opens only while all are held), or the budget ran out"
    echo "(unproven). \"Unused\" marks one the solution itself never touches: a win without it"
    echo "shows that the level holds more than it needs, not a hole."
    echo
    echo "| picture | level | floor | ideas used | designed steps | input steps | decisions | shortest win found | every idea proven necessary |"
    echo "|---|---|---|---|---|---|---|---|---|"
    # Split on a separator that is no white space, so that an empty field (a level whose
    # solution uses no idea) stays one.
    "$facts" --assets "$root/assets" --game "$game" --measures | tr '\t' '\037' > "$rows.all"
    while IFS=$'\037' read -r name floor ideas steps input decisions _ _ _ count; do
        "$sim" --data "$game" --map "$name.map" --input "" --png "$pictures/$name.png" > /dev/null
        solved="$(awk -F'\t' -v n="$name" '$1 == n { print $3 " | " $4 }' "$rows.solved")"
        echo "| ![$name](../../docs/levels/$name.png) | $name | $floor | ${ideas:-none} | $steps | $input | $decisions | ${solved:-- | -} |"
        case "$floor" in *retry*) ;; [0-9]*) echo "$floor $count $steps $input $decisions" >> "$rows" ;; esac
    done < "$rows.all"
    echo
    echo "## By floor"
    echo
    echo "Medians over each floor's levels (ideas counted by rule and by monster kind, once each:"
    echo "freezing, pushing and floating a Slinky is one idea); the tower's tests"
    echo "(\`tests/tower_test.cpp\`) hold the"
    echo "ideas used never falling from floor to floor up to floor 10, and floors 8 to 10 at least twice as long"
    echo "as floors 1 and 2 by designed steps and half as long again by input steps."
    echo
    echo "| floor | levels | median ideas used | median designed steps | median input steps | median decisions |"
    echo "|---|---|---|---|---|---|"
    # The median of column $2 of the rows of the floors in $1 ("8 9 10").
    floors_median() { awk -v fs="$1" -v c="$2" 'BEGIN { split(fs, f, " "); for (i in f) on[f[i]] = 1 } ($1 in on) { print $c }' "$rows" | median; }
    for floor in $(awk '{ print $1 }' "$rows" | sort -n | uniq); do
        levels="$(awk -v f="$floor" '$1 == f' "$rows" | wc -l)"
        echo "| $floor | $levels | $(floors_median "$floor" 2) | $(floors_median "$floor" 3) | $(floors_median "$floor" 4) | $(floors_median "$floor" 5) |"
    done
    for span in "1 2" "8 9 10"; do
        levels="$(awk -v fs="$span" 'BEGIN { split(fs, f, " "); for (i in f) on[f[i]] = 1 } ($1 in on)' "$rows" | wc -l)"
        echo "| ${span// /, } | $levels | $(floors_median "$span" 2) | $(floors_median "$span" 3) | $(floors_median "$span" 4) | $(floors_median "$span" 5) |"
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
