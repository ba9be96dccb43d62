#!/usr/bin/env bash
# The real mockexam program on a private Xvfb screen, driven by xdotool like a user would:
# window place and size, answering by quick-answer button and by option, typing into the jump
# box, the answer-sheet looks while answering, submission with its message box closed from
# the keyboard, the review colours of the sheet, and Esc ending the program with status 0.
#   real_window_test.sh MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR
# Screenshots of every step stay in ARTIFACT_DIR. Exit 77 (skipped) without Xvfb or xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb_session.sh"
begin_window_test "$@"

title=实窗测试题库
write_km1_bank "$title" "判断题%d：本题答案为正确。" "单选题%d：本题答案为A。"

start_xvfb || fail "Xvfb did not start"
"$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!

# Place and size. The window is 816 x 538 outside, centred on 1280 x 1024 by integer division;
# with no window manager there is no frame, so the client area (outer size less the
# toolkit's frame allowance) sits at that centred point.
frame_side=$(sed -n 's/^constexpr int kFrameSide = \([0-9]*\);.*/\1/p' \
    "$here/../../platform/toolkit/toolkit.h")
frame_top=$(sed -n 's/^constexpr int kFrameTop = \([0-9]*\);.*/\1/p' \
    "$here/../../platform/toolkit/toolkit.h")
[ -n "$frame_side" ] && [ -n "$frame_top" ] || fail "frame constants not found in toolkit.h"
win_x=$(( (1280 - 816) / 2 )) win_y=$(( (1024 - 538) / 2 ))
expected="$win_x $win_y $(( 816 - 2 * frame_side )) $(( 538 - frame_top - frame_side ))"
win=$(wait_window "$title" 10 "$app_pid") || fail "no window titled $title"
actual=$(window_geometry "$win")
[ "$actual" = "$expected" ] || fail "window at/size '$actual', expected '$expected'"
echo "window $win: $actual"

readonly blue=0000FF purple=800080 green=00FF00 red=FF0000

# Question 1 on screen, its sheet button current (white on blue), the others not.
expect 01-start --has $(sheet_rect 1) $blue --lacks $(sheet_rect 2) $blue \
    --lacks $(sheet_rect 41) $blue

# Question 1 answered with the quick-answer button "正确" (left 16, top 300, 80 x 32); the
# program moves on to question 2 and leaves 1 answered (bold purple).
click "$win" 56 316
expect 02-judged --has $(sheet_rect 1) $purple --lacks $(sheet_rect 1) $blue \
    --has $(sheet_rect 2) $blue

# Question 41 picked on the sheet, answered with its first option radio button (right);
# question 42 with its second (wrong). Both turn purple; 43 becomes current.
click "$win" $(sheet_point 41)
expect 03-picked --has $(sheet_rect 41) $blue --lacks $(sheet_rect 2) $blue
click "$win" 50 115
expect 04-radio-right --has $(sheet_rect 41) $purple --has $(sheet_rect 42) $blue
click "$win" 50 155
expect 05-radio-wrong --has $(sheet_rect 42) $purple --has $(sheet_rect 43) $blue \
    --lacks $(sheet_rect 41) $blue

# Typed into the jump box 编辑框1 (528,344): every change jumps, so "1" then "12" ends on 12.
click "$win" 548 356
focus_window "$win"
xdotool type --delay 50 12
expect 06-jumped --has $(sheet_rect 12) $blue --lacks $(sheet_rect 43) $blue \
    --lacks $(sheet_rect 1) $blue

# Submit (交卷 at 710,340): the result box "信息：" comes first and the sheet keeps its
# answering looks until it is closed, here with the keyboard.
click "$win" 750 356
box=$(wait_window "信息：" 5 "$app_pid") || fail "no result box after 交卷"
expect 07-result-box --has $(sheet_rect 41) $purple --lacks $(sheet_rect 41) $green
press "$box" Return
wait_window_gone "$box" 5 || fail "the result box did not close on Return"

# Review: question 1 current again (blue), 41 right (green), 42 wrong and 2 unanswered (red);
# the verdict label shows question 1 as answered right (blue text, at 23,255).
expect 08-review \
    --has $(sheet_rect 1) $blue \
    --has $(sheet_rect 41) $green --lacks $(sheet_rect 41) $red \
    --has $(sheet_rect 42) $red --lacks $(sheet_rect 42) $green \
    --has $(sheet_rect 2) $red --lacks $(sheet_rect 2) $green \
    --lacks $(sheet_rect 40) $green --lacks $(sheet_rect 100) $green \
    --has $(( win_x + 23 )) $(( win_y + 255 )) 105 24 $blue

# Esc closes the window and the program ends normally.
close_with_escape "$win"
echo "PASSED: screenshots in $artifacts"
