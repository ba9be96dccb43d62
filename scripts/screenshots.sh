#!/usr/bin/env bash
# Takes the README's screenshots of the real program with the sample bank, on a private Xvfb
# screen driven by xdotool: docs/screenshot-answering.png (a question with a picture, some
# questions answered) and docs/screenshot-review.png (after submission), cropped to the window.
#   bash scripts/screenshots.sh [BUILD_DIR]
# BUILD_DIR is a built tree (default build/): app/mockexam, the sample bank built as
# samples/bank/data.mdb, and tests/app/grab_screen. Nothing is built here. The sample is used
# even where a bank of someone's own sits beside the program.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
grab=$build/tests/app/grab_screen
for f in "$build/app/mockexam" "$build/samples/bank/data.mdb" "$grab"; do
    if [ ! -e "$f" ]; then
        echo "missing $f: build the tree first (bash scripts/build.sh)" >&2
        exit 2
    fi
done
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is needed: bash scripts/install-deps.sh" >&2
        exit 2
    fi
done
source "$root/tests/support/xvfb_session.sh"

begin_session
export LC_ALL=C.UTF-8

# A copy of the program beside the sample bank: it looks for its bank beside itself.
mkdir "$work/app"
cp "$build/app/mockexam" "$build/samples/bank/data.mdb" "$work/app/"
cp -r "$root/samples/bank/picture" "$work/app/"
title=$(sed -n '2p' "$root/samples/bank/config.csv" | cut -d, -f3)

start_xvfb
"$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_window "$title" 10 "$app_pid") || { cat "$work/app.log" >&2; exit 1; }

# shot NAME CHECK...: grabs the window until the checks hold (at most ~5 s).
shot() {
    local out=$1 i
    shift
    for i in $(seq 1 25); do
        if "$grab" "$out" --crop "$EXAM_X" "$EXAM_Y" 804 507 "$@" >/dev/null; then return 0; fi
        sleep 0.2
    done
    echo "the window never showed what was expected for $out" >&2
    return 1
}
readonly blue=0000FF purple=800080
# The window's background (the toolkit's button face), read from a strip that no control
# covers (365,286, 300 x 14); then the picture box (365,104, 420 x 180) shows a picture when
# some pixel of it has another colour.
face=
for colour in F0F0F0 EFEFEF ECECEC EEEEEE D4D0C8; do
    if ! "$grab" "$work/step.png" --not-only $((EXAM_X + 365)) $((EXAM_Y + 286)) 300 14 $colour \
        >/dev/null; then
        face=$colour
        break
    fi
done
[ -n "$face" ] || { echo "cannot tell the window's background colour" >&2; exit 1; }
picture_shown=(--not-only $((EXAM_X + 365)) $((EXAM_Y + 104)) 420 180 "$face")

# Answer the first eight true/false questions with the quick-answer buttons, alternating
# 正确 (16,300) and 错误 (106,300): the program moves on after each.
for n in 1 2 3 4 5 6 7 8; do
    if [ $((n % 2)) -eq 1 ]; then click "$win" 56 316; else click "$win" 146 316; fi
    shot "$work/step.png" --has $(sheet_rect $((n + 1))) $blue --has $(sheet_rect "$n") $purple
done

# Find a single-choice question with a picture (41-100 are single-choice in a "km1" paper;
# 100 is left out, for there is no next question to move on to).
found=
for n in $(seq 41 99); do
    click "$win" $(sheet_point "$n")
    shot "$work/step.png" --has $(sheet_rect "$n") $blue || continue
    if "$grab" "$work/step.png" "${picture_shown[@]}" >/dev/null; then
        found=$n
        break
    fi
done
[ -n "$found" ] || { echo "no single-choice question with a picture in this paper" >&2; exit 1; }

# Answer it with option B (30,140); the program moves on, and 上一题 (16,338) comes back to
# it with the answer restored. Going by the push buttons leaves the keyboard focus on them
# rather than on a sheet button, which would show its focus frame.
click "$win" 50 155
shot "$work/step.png" --has $(sheet_rect $((found + 1))) $blue --has $(sheet_rect "$found") $purple
click "$win" 56 354
shot "$work/step.png" --has $(sheet_rect "$found") $blue "${picture_shown[@]}"
sleep 0.3
mkdir -p "$root/docs"
shot "$root/docs/screenshot-answering.png" "${picture_shown[@]}"

# Submit (交卷), close the result box with the keyboard, then show the same question in
# review (by way of the question before it and 下一题 at 106,338).
click "$win" 750 356
box=$(wait_window "信息：" 5 "$app_pid")
press "$box" Return
wait_window_gone "$box" 5
click "$win" $(sheet_point $((found - 1)))
shot "$work/step.png" --has $(sheet_rect $((found - 1))) $blue
click "$win" 146 354
shot "$work/step.png" --has $(sheet_rect "$found") $blue "${picture_shown[@]}"
sleep 0.3
shot "$root/docs/screenshot-review.png" "${picture_shown[@]}"

press "$win" Escape
echo "written: docs/screenshot-answering.png docs/screenshot-review.png (question $found)"
