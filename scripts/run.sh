#!/usr/bin/env bash
# Starts the local chat service (or reuses one already listening), then the desktop app.
# The service is stopped again when the app exits, if this script started it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
: "${SHELL_BUILD:=$root/build/shell-local}"
port="${KORVATH_DEVSERVER_PORT:-5280}"
data="${KORVATH_DEVSERVER_DATA:-$root/.data/devserver}"

if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_DISABLE_SANDBOX:-}" ]; then
  cat >&2 <<MSG
Korvath will not start as root: the web engine's sandbox cannot run for the root user,
and the app keeps it on. Run 'make run' as a normal user. If you accept running the web
content unsandboxed on this machine (a throw-away VM or container), set
QTWEBENGINE_DISABLE_SANDBOX=1 and run it again.
MSG
  exit 1
fi

started_pid=""
if curl -fsS "http://127.0.0.1:$port/api/health" >/dev/null 2>&1; then
  echo "[run] reusing the local chat service on 127.0.0.1:$port"
else
  mkdir -p "$data" "$root/.data"
  node "$root/devserver/dist/main.js" --port "$port" --data "$data" \
    > >(tee "$root/.data/devserver.log") 2>&1 &
  started_pid=$!
  for _ in $(seq 1 100); do
    curl -fsS "http://127.0.0.1:$port/api/health" >/dev/null 2>&1 && break
    kill -0 "$started_pid" 2>/dev/null || { echo "[run] the local chat service did not start" >&2; exit 1; }
    sleep 0.1
  done
fi

stop_service() { [ -n "$started_pid" ] && kill "$started_pid" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_service EXIT INT TERM

"$SHELL_BUILD/korvath" "$@"
