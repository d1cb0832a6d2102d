#!/bin/sh
# Lists the C++ sources that differ from the committed .clang-format and fails when there
# are any. Build trees and generated files are left out.
#   tools/check-format.sh    run from anywhere; prints the files to reformat
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 2; }

differing=$(find . \( -path './build*' -o -path './out' -o -path './.git' -o -path './.cache' \
                      -o -name '*_autogen' \) -prune -o \
                 -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort |
            while read -r file; do
                clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1 ||
                    echo "${file#./}"
            done)
if [ -n "$differing" ]; then
    echo "Not formatted as .clang-format says (clang-format -i FILE fixes them):"
    echo "$differing"
    exit 1
fi
echo "Every C++ source is formatted."
