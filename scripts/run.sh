#!/usr/bin/env bash
# Starts the media server and the local chat service (or reuses ones already listening), then the desktop app.
# What this script started is stopped again when the app exits.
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

media_port="${KORVATH_MEDIA_PORT:-7880}"
media_data="${KORVATH_MEDIA_DATA:-$root/.data/mediaserver}"

# The media server for voice rooms: its key file is shared with the chat service, which mints
# room tokens with it; it tells the chat service when a participant has really left.
media_pid=""
started_pid=""
# Whatever this script started is stopped again when it ends, however it ends.
stop_service() {
  [ -n "$started_pid" ] && kill "$started_pid" 2>/dev/null
  [ -n "$media_pid" ] && kill "$media_pid" 2>/dev/null
  wait 2>/dev/null || true
}
trap stop_service EXIT INT TERM
if curl -fsS "http://127.0.0.1:$media_port/" >/dev/null 2>&1; then
  echo "[run] reusing the media server on 127.0.0.1:$media_port"
else
  mkdir -p "$media_data" "$root/.data"
  node "$root/mediaserver/dist/main.js" --port "$media_port" --data "$media_data" \
    --webhook-url "http://127.0.0.1:$port/api/media/webhook" \
    > >(tee "$root/.data/mediaserver.log") 2>&1 &
  media_pid=$!
  for _ in $(seq 1 100); do
    curl -fsS "http://127.0.0.1:$media_port/" >/dev/null 2>&1 && break
    kill -0 "$media_pid" 2>/dev/null || { echo "[run] the media server did not start" >&2; exit 1; }
    sleep 0.1
  done
fi

if curl -fsS "http://127.0.0.1:$port/api/health" >/dev/null 2>&1; then
  echo "[run] reusing the local chat service on 127.0.0.1:$port"
else
  mkdir -p "$data" "$root/.data"
  node "$root/devserver/dist/main.js" --port "$port" --data "$data" \
    --media-url "ws://127.0.0.1:$media_port" --media-keys "$media_data/media-keys.json" \
    > >(tee "$root/.data/devserver.log") 2>&1 &
  started_pid=$!
  for _ in $(seq 1 100); do
    curl -fsS "http://127.0.0.1:$port/api/health" >/dev/null 2>&1 && break
    kill -0 "$started_pid" 2>/dev/null || { echo "[run] the local chat service did not start" >&2; exit 1; }
    sleep 0.1
  done
fi


"$SHELL_BUILD/korvath" "$@"
