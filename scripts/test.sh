#!/usr/bin/env bash
# Runs every test suite, even after a failure, and exits non-zero if any failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
: "${SHELL_BUILD:=$root/build/shell-local}"
failed=()
passed=()

suite() {
  local name="$1"; shift
  echo
  echo "=== $name"
  if "$@"; then passed+=("$name"); else failed+=("$name"); fi
}

suite "static checks" bash "$root/scripts/check-static.sh"
suite "shell unit tests" ctest --test-dir "$SHELL_BUILD" --output-on-failure
suite "web unit tests" bash -c "cd '$root/web' && npm test --silent"
suite "service contract tests" bash -c "cd '$root/devserver' && npm test --silent"
suite "media server tests" bash -c "cd '$root/mediaserver' && npm test --silent"
suite "browser end-to-end" bash -c "cd '$root/e2e' && npm run --silent test:browser"
suite "desktop end-to-end" bash -c "cd '$root/e2e' && SHELL_BUILD='$SHELL_BUILD' npm run --silent test:desktop"

echo
echo "=== summary"
for s in "${passed[@]}"; do echo "ok     $s"; done
for s in "${failed[@]}"; do echo "FAILED $s"; done
[ ${#failed[@]} -eq 0 ]
