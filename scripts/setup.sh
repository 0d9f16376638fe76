#!/usr/bin/env bash
# Installs whatever the build and the tests need that this Debian 12 machine lacks,
# then the npm packages of each package. Idempotent: takes seconds when all is present.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

APT_PACKAGES=(
  # shell build
  build-essential cmake pkg-config ninja-build clang-format
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-qpa-plugins libqt6opengl6-dev
  qtkeychain-qt6-dev libbrotli-dev brotli libsodium-dev libgtest-dev googletest
  # updater: release archives, and signatures made in its tests
  libarchive-dev minisign
  # global shortcuts (X11 key grabs); tests: key presses through XTEST, self-signed TLS
  libxcb1-dev libxcb-keysyms1-dev libxcb-xkb-dev xdotool openssl
  # web client and local service
  nodejs npm python3 make g++
  # end-to-end tests: virtual display, session bus, keyring, browser, namespaces
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools chromium iproute2 fonts-dejavu-core fonts-noto-color-emoji
  desktop-file-utils xdg-utils curl x11-apps
  # voice quality test: synthetic speech mixed with noise
  sox espeak-ng
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  # nodejs/npm may come from outside Debian on some machines; accept any working binary
  case "$p" in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "[setup] installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if [ ! -f /var/lib/apt/periodic/korvath-updated ] || [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v lock)" ]; then
    $SUDO apt-get update -q
    $SUDO mkdir -p /var/lib/apt/periodic && $SUDO touch /var/lib/apt/periodic/korvath-updated
  fi
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm packages: reinstall only when the lock file changed since the last install
for pkg in web devserver e2e mediaserver; do
  dir="$here/$pkg"
  [ -f "$dir/package-lock.json" ] || continue
  stamp="$dir/node_modules/.korvath-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "[setup] npm ci in $pkg"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$stamp"
  fi
done
