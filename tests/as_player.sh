#!/usr/bin/env bash
# as_player.sh PROGRAM [ARGS...] - runs a test program as an ordinary user with a work
# folder of its own ($ZINDLE_TEST_WORK_DIR): as the user running it, or, when that is
# root (who may write anywhere, read-only folders included), as the user "nobody"
# through setpriv. Never skips: without a way to drop root it fails.
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ "$(id -u)" -ne 0 ]; then
  ZINDLE_TEST_WORK_DIR="$work" HOME="$work" "$program" "$@"
  exit $?
fi
command -v setpriv >/dev/null || { echo "FAIL: run as root, and there is no setpriv to run as nobody"; exit 1; }
uid=$(id -u nobody 2>/dev/null) || { echo "FAIL: run as root, and there is no user nobody to run as"; exit 1; }
gid=$(id -g nobody)
chown "$uid:$gid" "$work"
echo "running $(basename "$program") as nobody ($uid:$gid)"
setpriv --reuid="$uid" --regid="$gid" --clear-groups \
  env ZINDLE_TEST_WORK_DIR="$work" HOME="$work" "$program" "$@"
