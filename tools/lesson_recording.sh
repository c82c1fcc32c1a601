#!/bin/sh
# lesson_recording.sh - records one lesson's demonstration: zindle-sim plays the
# [solution] script of the lesson's level source and writes the inputs the hero took.
# usage: lesson_recording.sh ZINDLE_SIM GAME_DIR LESSON.level OUT.rec
set -eu
sim=$1 game=$2 source=$3 out=$4

# The script is every line of the [solution] section up to the next section, comments
# (lines starting with ";") left out, joined as the level compiler joins them.
script=$(awk '
  /^[ \t]*\[/ { inside = ($0 ~ /^[ \t]*\[solution\][ \t\r]*$/); next }
  inside && !/^[ \t]*;/ { sub(/\r$/, ""); text = text " " $0 }
  END { print text }' "$source")
if [ -z "$(echo "$script" | tr -d ' \t')" ]; then
  echo "$source: error: no [solution] to record" >&2
  exit 1
fi

map=$(basename "$source" .level).map
summary=$("$sim" --data "$game" --map "$map" --input "$script" --write-rec "$out.part")
# A demonstration that does not win, or that shows a message box, would teach nothing.
if ! echo "$summary" | grep -q '"result": "won"' || ! echo "$summary" | grep -q '"messageBoxes": \[\]'; then
  rm -f "$out.part"
  echo "$source: error: the solution does not win $map" >&2
  echo "$summary" >&2
  exit 1
fi
mv "$out.part" "$out"
