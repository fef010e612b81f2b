#!/usr/bin/env bash
# Installs what is missing, builds, makes the sample databases and starts Vethmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found; starting Vethmora on a virtual display (xvfb-run)"
    exec xvfb-run -a -s "-screen 0 1440x900x24" build/bin/Vethmora "$@"
fi
exec build/bin/Vethmora "$@"
