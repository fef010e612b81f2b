#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format (the repository's .clang-format)
# makes of it; prints the files. Run `clang-format -i FILE` to mend one.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r f; do
    clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
done < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench -name '*.cpp' -o -name '*.h')
if [ ${#bad[@]} -gt 0 ]; then
    echo "check-format: not formatted with clang-format: ${bad[*]}" >&2
    exit 1
fi
echo "check-format: all C++ files follow .clang-format"
