#!/usr/bin/env bash
# The real mockexam program on a private Xvfb screen under a locale that writes a decimal
# comma (de_DE.UTF-8, made here with localedef): the first paper and a new one are drawn
# whole, and no box other than the exam window's own appears.
#   comma_locale_test.sh MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR
# Screenshots stay in ARTIFACT_DIR. Exit 77 (skipped) without Xvfb or xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb_session.sh"
begin_window_test "$@"

# The locale, made from the sources of the package locales (a test dependency).
mkdir -p "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" >"$work/localedef.log" 2>&1 || true
[ -f "$work/locales/de_DE.UTF-8/LC_NUMERIC" ] ||
    fail "localedef could not make de_DE.UTF-8: $(cat "$work/localedef.log")"
[ "$(LOCPATH="$work/locales" LC_ALL=de_DE.UTF-8 locale decimal_point)" = "," ] ||
    fail "de_DE.UTF-8 does not write a decimal comma"

title=逗号区域测试
write_km1_bank "$title" "判断题%d" "单选题%d"

start_xvfb || fail "Xvfb did not start"
LOCPATH="$work/locales" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
    "$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!

win_x=$(( (1280 - 816) / 2 )) win_y=$(( (1024 - 538) / 2 ))
win=$(wait_window "$title" 10 "$app_pid") || fail "no window titled $title"

# only_the_exam_window: fails when any other window (an error box) is shown.
only_the_exam_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
        [ "$id" = "$win" ] || fail "a box appeared: '$(xdotool getwindowname "$id" 2>/dev/null)'"
    done
}

readonly blue=0000FF purple=800080 red=FF0000
expect 01-start --has $(sheet_rect 1) $blue --lacks $(sheet_rect 2) $blue
only_the_exam_window

# Answering question 1 with "正确" moves on to question 2: the paper has more than one
# question (an empty paper stays on question 1).
click "$win" 56 316
expect 02-judged --has $(sheet_rect 1) $purple --has $(sheet_rect 2) $blue
only_the_exam_window

# Submit, close the result box, and draw a new paper (重新出卷, in the place of 交卷).
click "$win" 750 356
box=$(wait_window "信息：" 5 "$app_pid") || fail "no result box after 交卷"
press "$box" Return
wait_window_gone "$box" 5 || fail "the result box did not close on Return"
# Question 2, left unanswered, is red in review; the new paper gives it the plain look.
expect 03-review --has $(sheet_rect 2) $red
click "$win" 750 356
expect 03-new-paper --has $(sheet_rect 1) $blue --lacks $(sheet_rect 2) $red
sleep 0.5
only_the_exam_window
# The new paper's first question was shown before answering resumed, so it has no
# quick-answer buttons: its first option radio button answers it.
click "$win" 50 115
expect 04-new-paper-answered --has $(sheet_rect 1) $purple --has $(sheet_rect 2) $blue
only_the_exam_window

close_with_escape "$win"
echo "PASSED: screenshots in $artifacts"
