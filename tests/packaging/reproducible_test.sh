#!/usr/bin/env bash
# Two builds of the same sources in two folders give the same .deb, byte for byte: the
# sources are copied to another folder and built there from scratch (without the compiler
# cache, whose hits could hide a difference), and its .deb is compared with this tree's.
# A difference is shown file by file. Slow (a whole build): CTest label "slow".
#   reproducible_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for tool in cpack dpkg-deb cmp; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (bash scripts/install-deps.sh test installs it)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
(cd "$build" && cpack -G DEB -B "$work/first") >"$work/first.log" 2>&1 ||
    { cat "$work/first.log" >&2; fail "cpack in $build"; }

# The other folder lies at another depth, so that no path of the first can turn up in it.
other=$work/elsewhere/at/another/depth
mkdir -p "$other/source"
(cd "$source_dir" && git ls-files -z 2>/dev/null || find . -path ./build -prune -o -type f -print0) |
    (cd "$source_dir" && xargs -0 cp -a --parents -t "$other/source")
if [ -e "$source_dir/../shared" ]; then ln -s "$source_dir/../shared" "$other/shared"; fi
export CCACHE_DISABLE=1
(
    cmake -S "$other/source" -B "$other/build" -DCMAKE_BUILD_TYPE="$build_type" \
        -DMOCKEXAM_TESTS=OFF -DMOCKEXAM_BENCH=OFF &&
        cmake --build "$other/build" -j2 &&
        cd "$other/build" && cpack -G DEB -B "$work/second"
) >"$work/second.log" 2>&1 || { tail -40 "$work/second.log" >&2; fail "the second build"; }

first=$(ls "$work"/first/mockexam_*.deb)
second=$(ls "$work"/second/mockexam_*.deb)
if ! cmp "$first" "$second"; then
    for n in first second; do
        mkdir -p "$work/x/$n"
        dpkg-deb -R "$work/$n"/mockexam_*.deb "$work/x/$n"
    done
    diff -r "$work/x/first" "$work/x/second" >&2 || true
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
    fail "two builds gave different packages"
fi
echo "the same package twice: $(basename "$first"), $(stat -c %s "$first") bytes"
