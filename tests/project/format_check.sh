#!/usr/bin/env bash
# Every C++ source of the tree is laid out as the committed .clang-format says. The sources
# are the files git tracks; in a tree without git (an unpacked tarball) every .cpp and .h
# outside build trees.
#   format_check.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
source_dir=$(cd "$1" && pwd)
clang_format=$2
source "$source_dir/tests/support/fail.sh"
cd "$source_dir"

files=()
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
    while IFS= read -r -d '' file; do
        # A file deleted but not yet committed is no longer a source.
        [ -f "$file" ] && files+=("$file")
    done < <(git ls-files -z -- '*.cpp' '*.h')
else
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find . \( -name .git -o -name 'build*' \) -prune -o -type f \
                 \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
[ ${#files[@]} -gt 0 ] || fail "no C++ sources found in $source_dir"

if ! "$clang_format" --style=file --dry-run --Werror "${files[@]}"; then
    fail "files above differ from .clang-format; run: clang-format -i FILE..."
fi
echo "${#files[@]} files as .clang-format lays them out"
