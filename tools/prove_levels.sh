#!/usr/bin/env bash
# prove_levels.sh [BUILD_DIR] [SEEDS] - the tower tests' proofs under many more seeds
# than ./test plays (50): every level's solution must win, and none of its wrong
# moves, under each of SEEDS seeds (default 1000) spread over the generator's range,
# the levels in parallel on every core. Run it by hand after changing a level or a
# rule of play; it names the seeds that fail, which zindle-sim --seed replays.
#   tools/prove_levels.sh build 1000
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seeds="${2:-1000}"
cmake --build "$build" --target tower_tests zindle-sim content
start=$(date +%s)
status=0
ZINDLE_PROOF_SEEDS="$seeds" ctest --test-dir "$build" -R '^Tower/LevelProof\.' -j "$(nproc)" \
  --timeout 36000 --output-on-failure || status=$?
echo "prove_levels.sh: $seeds seeds a level in $(( $(date +%s) - start )) s"
exit $status
