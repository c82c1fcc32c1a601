#!/bin/bash
# level_book.sh - writes the level book: a picture of every level's start under docs/levels/
# and the table of assets/maps/README.md (name, floor, ideas, solution length in steps).
# Usage: tools/level_book.sh [BUILD_DIR]   (default: build; the content must be built)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
sim="$build/zindle-sim"
game="$build/game"
pictures="$root/docs/levels"
book="$root/assets/maps/README.md"

[ -x "$sim" ] || { echo "level_book.sh: no $sim; build first" >&2; exit 1; }
mkdir -p "$pictures"

# The floor of a level by its name.
floor_of() {
    case "$1" in
        lesson*) echo "tutorial" ;;
        BossBackup) echo "11, retry" ;;
        level*) local f="${1#level}"; f="${f%%-*}"; echo "$((10#$f))" ;;
        *) echo "" ;;
    esac
}

# The ideas a level is made of: the kinds its legend names and the power-up it offers.
ideas_of() {
    awk '
        function add(word) { if (!(word in seen)) { seen[word] = 1; list = list (list == "" ? "" : ", ") word } }
        /^\[/ { section = $0; next }
        section == "[level]" && $1 == "powerUpHearts" { hearts = $3 }
        section == "[level]" && $1 == "powerUpKind" { kind = $3 }
        section == "[legend]" && $2 == "=" {
            name = ($3 == "monster") ? $4 : $3
            if (name in word) add(word[name])
            if (name == "heart" && $4 ~ /^shots=[1-9]/) add("magic shots")
        }
        BEGIN {
            split("crate:crates,button:buttons,ice:ice,sand:sand,grate:grates,water:water," \
                  "rock:rocks,tree:trees,sword:the sword,slinky:Slinky,grimm:Grimm spits," \
                  "evileye:EvilEye gazes,bonehead:Bonehead hunts,gorrimax:Gorrimax patrols," \
                  "pello:Pello stalks,grunk:Grunk pushes,nirrez:Nirrez mirrors," \
                  "darkwizard:the Dark Wizard,wisp:wisps,warden:the warden", pairs, ",")
            for (i in pairs) { split(pairs[i], kv, ":"); word[kv[1]] = kv[2] }
        }
        END {
            if (hearts + 0 > 0) add(kind == "bridge" ? "bridge" : "hammer")
            print list
        }' "$1"
}

# The steps of a level's solution, counted as zindle-sim counts its tokens.
solution_of() {
    awk '
        /^\[/ { inside = ($0 == "[solution]"); next }
        inside && !/^;/ { printf "%s ", $0 }' "$1"
}

steps_of() {
    echo "$1" | awk '{
        for (i = 1; i <= NF; ++i) {
            if ($i ~ /^[0-9]+$/) total += $i - 1
            else if (length($i) > 1) total += substr($i, 2) + 0
            else total += 1
        }
    } END { print total + 0 }'
}

# The median of the numbers on standard input.
median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

rows="$(mktemp)"
trap 'rm -f "$rows"' EXIT
{
    echo "# The level book"
    echo
    echo "Every level of the tower, the tutorial's lessons and the boss level's retry, each with"
    echo "a picture of its start, its floor, the ideas it is made of and the length of its"
    echo "solution in play steps of 16 ms. Written by \`tools/level_book.sh\`; run it again after"
    echo "changing a level (the content must be built)."
    echo
    echo "| picture | level | floor | ideas | solution steps |"
    echo "|---|---|---|---|---|"
    for source in "$root"/assets/maps/*.level; do
        name="$(basename "$source" .level)"
        "$sim" --data "$game" --map "$name.map" --input "" --png "$pictures/$name.png" > /dev/null
        steps="$(steps_of "$(solution_of "$source")")"
        floor="$(floor_of "$name")"
        ideas="$(ideas_of "$source")"
        echo "| ![$name](../../docs/levels/$name.png) | $name | $floor | $ideas | $steps |"
        count="$(echo "$ideas" | awk -F', ' '{ print ($0 == "" ? 0 : NF) }')"
        case "$floor" in *retry*) ;; [0-9]*) echo "$floor $count $steps" >> "$rows" ;; esac
    done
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
} > "$book"
echo "level_book.sh: wrote $book and the pictures in $pictures"
