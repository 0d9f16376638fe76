#!/usr/bin/env bash
# Static checks of every package: formatting, lint, the web client's import layers and its
# built output against the desktop engine (needs web/dist: `make test` builds first).
# Runs all of them, even after a failure, and exits non-zero if any failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
failed=0

check() {
  local name="$1"; shift
  if "$@"; then echo "ok     $name"; else echo "FAILED $name"; failed=1; fi
}

check "shell format" bash "$root/scripts/check-shell-format.sh"
check "web import layers" bash -c "cd '$root/web' && npm run --silent check:imports"
check "web lint" bash -c "cd '$root/web' && npm run --silent lint"
# What the desktop engine (Chromium 102) runs: the built CSS and script of web/dist.
check "web build fits the desktop engine" bash -c "cd '$root/web' && npm run --silent check:browsers"
for pkg in devserver mediaserver e2e; do
  check "$pkg lint" bash -c "cd '$root/$pkg' && npm run --silent lint"
done
exit "$failed"
