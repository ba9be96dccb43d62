#!/usr/bin/env bash
# A bank and pictures that a teacher put beside the built program survive a rebuild: on a copy
# of the source tree, the README's run command builds (no display, so it stops after the build),
# the sample placed beside the program is followed by a newer sample while unchanged, then a
# bank and pictures of the teacher's own replace it, a source file of the core library changes,
# and the run command again rebuilds and relinks everything while the teacher's files stay byte
# for byte as they were.
#   keeps_bank_test.sh SOURCE_DIR WORK_DIR [COMPILER_LAUNCHER]
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 SOURCE_DIR WORK_DIR [COMPILER_LAUNCHER]" >&2
    exit 2
fi
source_dir=$(cd "$1" && pwd)
work=$2
launcher=${3:-}

source "$source_dir/tests/support/fail.sh"

# The copy: the files git knows of (committed or not, ignored ones left out), or without git
# everything but build trees.
rm -rf "$work"
mkdir -p "$work/src"
tree=$work/src
if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1 &&
    [ "$(git -C "$source_dir" rev-parse --show-toplevel)" = "$source_dir" ]; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        (cd "$source_dir" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$source_dir" --null -T - -cf - | tar -C "$tree" -xf -
else
    tar -C "$source_dir" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . |
        tar -C "$tree" -xf -
fi
[ -f "$tree/scripts/run.sh" ] || fail "the source tree was not copied"
if [ -n "$launcher" ]; then
    # The compiler cache the enclosing build uses, if any; the run command keeps it.
    cmake -S "$tree" -B "$tree/build" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" \
        -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
fi

app=$tree/build/app
sample=$tree/build/samples/bank/data.mdb

# run_command LOG: the README's run command with no display; it must build and then refuse.
run_command() {
    local log=$1 status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$tree/scripts/run.sh" \
        >"$log" 2>&1 || status=$?
    [ "$status" -ne 0 ] || { cat "$log" >&2; fail "the run command exited 0 without a display"; }
    [ -x "$app/mockexam" ] || { cat "$log" >&2; fail "the run command built no program"; }
    grep -q "xvfb-run" "$log" || { cat "$log" >&2; fail "the run command did not say how to use Xvfb"; }
}

# 1. A fresh build places the sample and its pictures.
run_command "$work/run1.log"
cmp -s "$sample" "$app/data.mdb" || fail "the first build did not place the sample bank"
diff -r "$tree/samples/bank/picture" "$app/picture" || fail "the sample pictures were not placed"

# 2. The sample placed before, unchanged, follows a newer sample.
sed -i '2s/,\([^,]*\)$/,\1（新版）/' "$tree/samples/bank/config.csv"
cmake --build "$tree/build" --target sample_bank >"$work/sample.log" 2>&1 ||
    { cat "$work/sample.log" >&2; fail "building the newer sample"; }
cmp -s "$sample" "$app/data.mdb" || fail "the unchanged sample was not replaced by the newer one"

# 3. The teacher's own bank and pictures: one picture of a new name, one that takes the name
#    of a sample picture.
mkdir -p "$work/own"
printf 'ksmode,explaindate,title\nkm1,2020-01-01,教师自己的题库\n' >"$work/own/config.csv"
{
    echo 'id,type,title,item1,item2,item3,item4,picture,answer,explainid'
    for i in $(seq 1 40); do echo "$i,0,自编判断题$i,正确,错误,,,,1,0"; done
    for i in $(seq 41 100); do echo "$i,1,自编单选题$i,甲,乙,丙,丁,,1,0"; done
} >"$work/own/shiti.csv"
"$tree/build/tools/mockexam-bank" build "$work/own" -o "$app/data.mdb" --quiet ||
    fail "building the teacher's bank"
first_sample_picture=$(cd "$tree/samples/bank/picture" && find . -type f | sort | sed -n 1p)
printf 'the teacher drew this\n' >"$app/picture/own-drawing.png"
printf 'the teacher replaced this\n' >"$app/picture/$first_sample_picture"
mkdir -p "$work/kept"
cp -a "$app/data.mdb" "$app/picture" "$work/kept/"

# 4. A source file of the core library changes; the run command rebuilds and relinks.
bank_tool_before=$(stat -c %Y.%s "$tree/build/tools/mockexam-bank")
sample_before=$(stat -c %Y.%s "$sample")
sleep 1.1
printf '\n// A change, so that the core library and everything linking it is built again.\n' \
    >>"$tree/platform/core/number_text.cpp"
run_command "$work/run2.log"
[ "$(stat -c %Y.%s "$tree/build/tools/mockexam-bank")" != "$bank_tool_before" ] ||
    fail "mockexam-bank was not relinked, so the rebuild was not tried"
[ "$(stat -c %Y.%s "$sample")" != "$sample_before" ] || fail "the sample bank was not built again"

cmp "$work/kept/data.mdb" "$app/data.mdb" || fail "the teacher's data.mdb changed"
diff -r "$work/kept/picture" "$app/picture" || fail "the teacher's picture/ changed"

# 5. Without any data.mdb, the sample is placed again; the pictures stay the teacher's.
rm "$app/data.mdb"
cmake --build "$tree/build" --target sample_bank >"$work/sample.log" 2>&1 ||
    { cat "$work/sample.log" >&2; fail "placing the sample again"; }
cmp -s "$sample" "$app/data.mdb" || fail "the sample was not placed where no bank was"
diff -r "$work/kept/picture" "$app/picture" || fail "placing the sample changed picture/"

rm -rf "$work"
echo "a teacher's data.mdb and picture/ survived the rebuild"
