#!/bin/bash
# contact_sheets.sh - writes the contact sheets of every picture of the game, and the
# figures of the builder's readability checks (checks.txt: the weakest contrast of
# ground, walls and water in each level, the change between walk frames), into
# docs/sheets/ for review.
# Usage: tools/contact_sheets.sh [BUILD_DIR]   (default: build; the builder must be built)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
builder="$build/tools/zindle-build-content"
sheets="$root/docs/sheets"

[ -x "$builder" ] || { echo "contact_sheets.sh: no $builder; build first" >&2; exit 1; }
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$sheets"
"$builder" --assets "$root/assets" --out "$tree" --sheets "$sheets"
echo "contact_sheets.sh: wrote the sheets and checks.txt in $sheets"
