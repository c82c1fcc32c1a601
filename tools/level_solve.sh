#!/bin/bash
# level_solve.sh - checks that the tower's levels need what they teach: zindle-solve
# searches every level of floors 1-10 for its shortest win, for a win shorter than 75 %
# of its designed solution, and, for each idea the level book lists, for a win that
# never touches it; the designed solution is replayed for the ideas it uses. The runs
# go to docs/levels/solver.tsv, which tools/level_book.sh reads for the book's solver
# columns. Run by hand after changing a level (the content must be built); it takes
# long, a search per core at a time.
# Usage: tools/level_solve.sh [--nodes N] [--jobs N] [--memory MB] [--levels 'level01-1 level02-3']
#        tools/level_solve.sh --summary   (one line per level from the runs recorded)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
solve="$build/zindle-solve"
facts="$build/zindle-level-facts"
game="$build/game"
runs="$root/docs/levels/solver.tsv"
nodes=20000000
jobs=6
memory=1500
levels=""
summary=false
while [ $# -gt 0 ]; do
    case "$1" in
        --nodes) nodes="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --memory) memory="$2"; shift 2 ;;
        --levels) levels="$2"; shift 2 ;;
        --summary) summary=true; shift ;;
        *) echo "level_solve.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done

# The pattern of zindle-solve --forbid for an idea of the level book; none for what
# no move can touch (trees, the sword) and the boss fight's own.
forbid_of() {
    case "$1" in
        water) echo float ;;
        ice) echo ice ;;
        sand) echo sand ;;
        grates) echo grate ;;
        crates) echo crate ;;
        buttons) echo button ;;
        rocks | hammer) echo hammer ;;
        "magic shots") echo shoot ;;
        bridge) echo bridge ;;
        Slinky) echo slinky ;;
        "Grimm spits") echo grimm ;;
        "EvilEye gazes") echo evileye ;;
        "Bonehead hunts") echo bonehead ;;
        "Gorrimax patrols") echo gorrimax ;;
        "Pello stalks") echo pello ;;
        "Grunk pushes") echo grunk ;;
        "Nirrez mirrors") echo nirrez ;;
        *) echo "" ;;
    esac
}

# The [solution] script of a level source, comments left out.
solution_of() {
    awk '/^\[solution\]/ { on = 1; next } /^\[/ { on = 0 } on { sub(/;.*/, ""); printf "%s ", $0 }' \
        "$root/assets/maps/$1.level"
}

# One line per level from the runs: name, designed steps, the shortest win found with
# its budget, whether every idea was proven necessary, the 75 % check, and the verdict.
print_summary() {
    [ -f "$runs" ] || { echo "level_solve.sh: no $runs; run the searches first" >&2; exit 1; }
    awk -F'\t' '
        function budget(n) { return n >= 1000000 ? int(n / 1000000) "M" : n >= 1000 ? int(n / 1000) "k" : n }
        # Does a list of the ideas a run used hold one the pattern matches?
        function uses(list, pattern,   n, i, parts) {
            n = split(list, parts, ",")
            for (i = 1; i <= n; i++) {
                if (parts[i] == pattern || index(parts[i], pattern ":") == 1) return 1
                if (length(parts[i]) > length(pattern) && substr(parts[i], length(parts[i]) - length(pattern)) == ":" pattern) return 1
            }
            return 0
        }
        {
            level = $1; kind = $2; if (!(level in designed)) order[++count] = level
            designed[level] = $3
            if (kind == "designed") { used[level] = $10; next }
            result = $5; steps = $6; state = $7
            # A win that most other seeds of the generator lose rides on luck the game,
            # seeded from the clock, does not give: it counts as none.
            if (result == "won" && split($11, seeds, "/") == 2 && seeds[1] * 2 < seeds[2]) {
                if (kind != "short" && !((level, steps) in luck)) {
                    luck[level, steps] = 1
                    lucky[level] = lucky[level] (lucky[level] == "" ? "" : ", ") steps " (" $11 " other seeds)"
                }
                result = "lucky"
            }
            if (kind == "free" || kind == "greedy") {
                searches[level] = budget($4)
                if (state == "complete") proven[level] = 1
                if (result == "won" && (!(level in best) || steps < best[level])) best[level] = steps
                if (result == "won" && steps < 0.75 * $3) short[level] = "fails: " steps
            } else if (kind == "short") {
                if (result == "won") short[level] = "fails: " steps
                else if (!(level in short)) short[level] = state == "complete" && result != "lucky" ? "passes" : "unproven"
            } else {
                # An idea the designed solution does not use is not one it teaches: a win
                # without it shows the book lists too much, not a hole in the level.
                split(kind, f, ":"); idea = f[2]
                mark = result == "won" ? "skippable" : result == "lucky" ? "unproven" : \
                       state == "complete" || idea == "button" ? "needed" : "unproven"
                unused = !uses(used[level], idea)
                group[level, mark] = group[level, mark] (group[level, mark] == "" ? "" : ", ") idea (unused ? " (unused)" : "")
                if (!unused && mark == "skippable") skipped[level] = 1
                if (!unused && mark == "unproven") open_[level] = 1
                checked[level] = 1
            }
        }
        END {
            for (i = 1; i <= count; i++) {
                l = order[i]
                if (l in best) free[l] = best[l] " (" searches[l] " states" ((l in proven) ? ", the shortest" : "") ")"
                else free[l] = "none (" searches[l] " states" ((l in proven) ? ": there is none" : "") ")"
                if (l in lucky) free[l] = free[l] "; won only by luck: " lucky[l]
                details = ""
                split("needed skippable unproven", marks, " ")
                for (m = 1; m <= 3; m++) {
                    if (group[l, marks[m]] != "") details = details (details == "" ? "" : "; ") marks[m] ": " group[l, marks[m]]
                }
                necessary = !(l in checked) ? "nothing to check" : ((l in skipped) ? "no" : (l in open_) ? "not proven" : "yes") " (" details ")"
                verdict = (short[l] ~ /^fails/ || (l in skipped)) ? "fails" : (short[l] == "passes" && !(l in open_)) ? "passes" : "unproven"
                printf "%s\t%s\t%s\t%s\t%s\t%s\n", l, designed[l], free[l], necessary, short[l], verdict
            }
        }' "$runs"
}

if $summary; then
    print_summary
    exit 0
fi

for tool in "$solve" "$facts"; do
    [ -x "$tool" ] || { echo "level_solve.sh: no $tool; build first" >&2; exit 1; }
done
mkdir -p "$(dirname "$runs")"
tasks="$(mktemp)"
trap 'rm -f "$tasks" "$tasks".*' EXIT

# One task a line: level, kind (designed, free, short, forbid:IDEA), designed steps and
# zindle-solve's arguments. A win with a forbidden idea is searched up to twice the
# designed solution's length, so that its search can end.
"$facts" --assets "$root/assets" --game "$game" | while IFS=$'\t' read -r name floor ideas steps; do
    case "$floor" in [1-9] | 10) ;; *) continue ;; esac
    if [ -n "$levels" ] && ! [[ " $levels " == *" $name "* ]]; then continue; fi
    common="--map $name.map --nodes $nodes --memory $memory --weight 2 --no-walking-shots --check-seeds 20 --jobs 1 --tsv"
    printf '%s\tdesigned\t%s\t--map %s.map --ideas-of %q --tsv\n' "$name" "$steps" "$name" "$(solution_of "$name")"
    printf '%s\tfree\t%s\t%s\n' "$name" "$steps" "$common"
    printf '%s\tgreedy\t%s\t%s --weight 5\n' "$name" "$steps" "$common"
    printf '%s\tshort\t%s\t%s --max-steps %s\n' "$name" "$steps" "$common" "$(( (steps * 3 + 3) / 4 - 1 ))"
    IFS=',' read -ra list <<< "$ideas"
    for idea in "${list[@]}"; do
        idea="${idea# }"
        pattern="$(forbid_of "$idea")"
        [ -n "$pattern" ] || continue
        # The chest opens only while every button is held: buttons are needed by rule.
        if [ "$pattern" = button ]; then
            printf '%s\tforbid:button\t%s\t-\n' "$name" "$steps"
            continue
        fi
        printf '%s\tforbid:%s\t%s\t%s --forbid %s --max-steps %s\n' "$name" "$pattern" "$steps" "$common" "$pattern" \
            "$(( steps * 2 ))"
    done
done | awk -F'\t' '!seen[$1 FS $2]++' > "$tasks"

echo "level_solve.sh: $(wc -l < "$tasks") searches, $jobs at a time" >&2
# Each line of the record: level, kind, designed steps, the budget, then zindle-solve's
# line without the map: result, steps, complete or why it stopped, states, seconds,
# ideas, seeds won, script (for the designed solution: whether and when it wins, and
# its ideas).
run_task() {
    IFS=$'\t' read -r name kind steps arguments <<< "$1"
    if [ "$kind" = forbid:button ]; then
        printf '%s\t%s\t%s\t-\tno win\t0\tby rule\t0\t-\t\t-\t-\n' "$name" "$kind" "$steps"
        return
    fi
    line="$(eval "\"$solve\" --data \"$game\" $arguments" | head -1)"
    if [ "$kind" = designed ]; then
        printf '%s\t%s\t%s\t-\t%s\t%s\t-\t-\t-\t%s\t-\t-\n' "$name" "$kind" "$steps" \
            "$(cut -f2 <<< "$line")" "$(cut -f3 <<< "$line")" "$(cut -f4 <<< "$line")"
    else
        printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$kind" "$steps" "$nodes" "$(cut -f2- <<< "$line")"
    fi
}
export -f run_task
export solve game nodes
tr '\n' '\0' < "$tasks" | xargs -0 -P "$jobs" -I{} bash -c 'run_task "$1"' _ {} > "$tasks.out"
# A run over some levels keeps what was recorded for the others.
if [ -n "$levels" ] && [ -f "$runs" ]; then
    awk -F'\t' -v levels=" $levels " 'index(levels, " " $1 " ") == 0' "$runs" >> "$tasks.out"
fi
sort -t$'\t' -k1,1 -k2,2 "$tasks.out" > "$runs"
echo "level_solve.sh: wrote $runs" >&2
print_summary
