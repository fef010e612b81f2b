#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vethmora. The first run imports the real canon and dictionaries
# when a bilara-data folder is found ($VETHMORA_BILARA, else ../shared/corpus/bilara-data beside the
# repository); without one the program starts on its own sample texts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

BILARA="${VETHMORA_BILARA:-$(cd .. && pwd)/shared/corpus/bilara-data}"
if [ ! -f build/bin/vethmora-imported.txt ]; then
    if [ -d "$BILARA/root" ]; then
        echo "run: importing the real texts and dictionaries from $BILARA (once; about two minutes)"
        bash scripts/import.sh "$BILARA" ||
            echo "run: the import did not finish (see above); starting on the sample texts"
    else
        echo "run: starting on the sample texts; to read the real canon, set VETHMORA_BILARA to a bilara-data folder or run scripts/import.sh FOLDER"
    fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found; starting Vethmora on a virtual display (xvfb-run)"
    exec xvfb-run -a -s "-screen 0 1440x900x24" build/bin/Vethmora "$@"
fi
exec build/bin/Vethmora "$@"
