#!/usr/bin/env bash
# check_layers.sh [SRC_DIR] - fails when a file of the game's code includes a header
# of a folder above its own. The folders, lowest first: each may include only
# itself and those below it, so the layers can be read, built and tested from the
# bottom up, and a change to the top (the mode machine, the main loop) touches
# nothing beneath it.
set -euo pipefail
layers=(platform core content world ui play screens shell)

src="${1:-$(cd "$(dirname "$0")/../src" && pwd)}"
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
bad=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "src/$folder/ is in no layer: add it to the order in $0"
    bad=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [ "$target" = "$text" ] && continue
    other=$(rank "$target")
    if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
      echo "${file#"$src"/}:$line includes $target/, above $folder/: $text"
      bad=1
    fi
  done < <(grep -r -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" || true)
done
[ "$bad" -eq 0 ] && echo "every include in $src points down: ${layers[*]}"
exit "$bad"
