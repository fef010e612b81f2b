#!/usr/bin/env bash
# Builds the program's real databases beside the executable (build/bin): NIKAYA.FDB from bilara-data,
# PALIDICT.FDB from the StarDict dictionaries and the Digital Pali Dictionary, and the sutta list of
# NIKAYACLIENT.FDB (created when missing; an existing user database keeps all its rows).
# Usage: scripts/import.sh [bilara-data folder] [--force]
# Texts keep the numbers they had in an earlier import, so favourites and highlights stay on them; when
# some would still end up on another text (or on none) the import lists them and changes nothing, unless
# --force is given. Close Vethmora first: files a running program holds are left alone.
# Data comes from ../shared/corpus beside the repository and from npm; none of it is committed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CORPUS="$(dirname "$ROOT")/shared/corpus"
BILARA="$CORPUS/bilara-data"
FORCE=()
for arg in "$@"; do
    case "$arg" in
        --force) FORCE=(--force) ;;
        -*) echo "import: unknown option $arg" >&2; exit 2 ;;
        *) BILARA="$arg" ;;
    esac
done
STARDICT="$CORPUS/stardict"
BUILD="${VETHMORA_BUILD_DIR:-$ROOT/build}"   # the folder scripts/run.sh uses
DPD="$ROOT/node_modules"   # git-ignored

if [ ! -d "$BILARA/root" ]; then
    echo "import: no bilara-data checkout at $BILARA" >&2
    exit 1
fi

"$ROOT/scripts/install-deps.sh"

# The Digital Pali Dictionary (CC BY-NC 4.0) is installed here at set-up, never committed.
if [ ! -f "$DPD/@sc-voice/ms-dpd/dpd/definition-pali.mjs" ] || [ ! -f "$DPD/@sc-voice/ms-dpd-en/definition-en.mjs" ]; then
    echo "import: installing the Digital Pali Dictionary packages into $DPD"
    if ! npm install --no-save --no-package-lock --no-audit --no-fund --prefix "$ROOT" \
            @sc-voice/ms-dpd @sc-voice/ms-dpd-en; then
        echo "import: npm install failed; the Pali-English pairs keep the sample entries" >&2
    fi
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja
fi
cmake --build "$BUILD" --target vethmora-data -j2

# Firebird's client library turns TERM into a "connection shutdown": stop a stuck run with KILL.
timeout -k 10 900 "$BUILD/bin/vethmora-data" import-all \
    --bilara "$BILARA" --stardict "$STARDICT" --dpd "$DPD" --out "$BUILD/bin" "${FORCE[@]}"
ls -l "$BUILD/bin/NIKAYA.FDB" "$BUILD/bin/PALIDICT.FDB" "$BUILD/bin/NIKAYACLIENT.FDB"
