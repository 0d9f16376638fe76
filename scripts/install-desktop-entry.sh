#!/usr/bin/env bash
# Registers the built app as the current user's handler of korvath: links (deep links from the
# browser). Idempotent and silent on success. SHELL_BUILD names the build directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
: "${SHELL_BUILD:=$root/build/shell-local}"
binary="$(cd "$SHELL_BUILD" && pwd)/korvath"
[ -x "$binary" ] || { echo "install-desktop-entry: $binary is not built" >&2; exit 1; }
case "$binary" in
  *[[:space:]\"\'\\\`\$%]*)
    echo "install-desktop-entry: the build path must not contain spaces, quotes or % ($binary)" >&2; exit 1 ;;
esac

apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
icons="${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor"
mkdir -p "$apps" "$icons/32x32/apps" "$icons/128x128/apps" "$icons/256x256/apps"

entry="$apps/korvath.desktop"
tmp="$(mktemp "$apps/.korvath.desktop.XXXXXX")"
sed "s|@KORVATH_EXEC@|$binary|" "$root/shell/packaging/korvath.desktop" > "$tmp"
if [ -f "$entry" ] && cmp -s "$tmp" "$entry"; then rm -f "$tmp"; else mv "$tmp" "$entry"; fi

install -m 0644 "$root/shell/icons/32x32.png" "$icons/32x32/apps/korvath.png"
install -m 0644 "$root/shell/icons/128x128.png" "$icons/128x128/apps/korvath.png"
install -m 0644 "$root/shell/icons/128x128@2x.png" "$icons/256x256/apps/korvath.png"

if command -v xdg-mime >/dev/null 2>&1; then
  xdg-mime default korvath.desktop x-scheme-handler/korvath >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$apps" >/dev/null 2>&1 || true
fi
