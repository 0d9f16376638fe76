#!/bin/sh
# Runs a command in a network namespace of its own with only the loopback interface up, so the
# media of the voice tests can never reach another machine. Without the right to make one (not
# root, no user namespaces) the command runs as it is: the media server offers loopback only.
if unshare --net true 2>/dev/null; then
  exec unshare --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
elif unshare --map-root-user --net true 2>/dev/null; then
  exec unshare --map-root-user --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
fi
echo "[e2e] no network namespace available; running on the host's loopback" >&2
exec "$@"
