#!/usr/bin/env bash
# Installs, as root and idempotently, every Debian package the build, the program and the tests need.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools qt6-svg-dev qt6-pdf-dev qt6-l10n-tools
    libqt6svg6 libqt6webenginecore6-bin libgl-dev
    firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils
    xvfb xauth x11-utils imagemagick openbox xdotool
    fonts-dejavu-core breeze-icon-theme
    zlib1g-dev libmd4c-dev libmd4c-html0-dev clang-format
)
# The image may carry its own Node.js; Debian's npm would conflict with it.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "install-deps: missing packages (${missing[*]}); run this script as root" >&2
        exit 1
    fi
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
