#!/usr/bin/env bash
# Two builds of the same sources in two folders give the same .deb, byte for byte: the
# committed sources are copied to two folders, built in each from scratch, and the two .debs
# compared. BUILD_DIR gives only the build type.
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

source "$source_dir/tests/support/fail.sh"

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
# Both builds from scratch and without the compiler cache, as a distribution builds: a cache
# rewrites paths on the command line (CCACHE_BASEDIR) and its hits could hide a difference.
export CCACHE_DISABLE=1
sources=$( (cd "$source_dir" && git ls-files -z 2>/dev/null) | tr '\0' '\n' | wc -l)
[ "$sources" -gt 0 ] || fail "no sources listed by git in $source_dir"
build_at() {  # build_at FOLDER NAME: copies the sources to FOLDER, builds there, packages to $work/NAME
    mkdir -p "$1/source"
    (cd "$source_dir" && git ls-files -z | xargs -0 cp -a --parents -t "$1/source")
    (
        cmake -S "$1/source" -B "$1/build" -DCMAKE_BUILD_TYPE="$build_type" \
            -DMOCKEXAM_TESTS=OFF -DMOCKEXAM_BENCH=OFF &&
            cmake --build "$1/build" -j2 &&
            cd "$1/build" && cpack -G DEB -B "$work/$2"
    ) >"$work/$2.log" 2>&1 || { tail -40 "$work/$2.log" >&2; fail "the build in $1"; }
}
# Two folders at different depths, so that no path of one can turn up in the other.
build_at "$work/one" first
build_at "$work/elsewhere/at/another/depth" second

first=$(ls "$work"/first/mockexam_*.deb)
second=$(ls "$work"/second/mockexam_*.deb)
if ! cmp "$first" "$second"; then
    for n in first second; do
        mkdir -p "$work/x/$n"
        dpkg-deb -R "$work/$n"/mockexam_*.deb "$work/x/$n"
    done
    diff -r "$work/x/first" "$work/x/second" >&2 || true
    # Whether only the build IDs differ (the hash of the binaries before stripping, debug
    # information included) or the code itself.
    for f in usr/lib/mockexam/mockexam usr/lib/mockexam/mockexam-bank usr/lib/mockexam/mockexam-editor \
        usr/lib/mockexam/mockexam-dbworker; do
        for n in first second; do
            objcopy --remove-section .note.gnu.build-id "$work/x/$n/$f" "$work/$n.nobuildid"
        done
        if cmp -s "$work/first.nobuildid" "$work/second.nobuildid"; then
            echo "$f: only the build ID differs" >&2
        else
            echo "$f: differs beyond its build ID" >&2
        fi
    done
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
    fail "two builds gave different packages"
fi
echo "the same package twice: $(basename "$first"), $(stat -c %s "$first") bytes"
