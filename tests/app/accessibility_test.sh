#!/usr/bin/env bash
# The real mockexam program read through AT-SPI on a private Xvfb screen, as a screen reader
# reads it: the window's labels (the question, the countdown, the fixed texts), buttons and
# options by name, no control left an empty filler, the countdown's changes announced, an
# answer given through the option's action, 交卷 pressed through its action, then the result
# box's text and the score label.
#   accessibility_test.sh MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR
# Exit 77 (skipped) without Xvfb, xdotool, a D-Bus daemon, the AT-SPI bus or Python's Atspi.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb_session.sh"
source "$here/../support/accessibility_bus.sh"
skip_without_accessibility_bus
begin_window_test "$@"

trap 'stop_accessibility_bus; end_session' EXIT

probe() {
    /usr/bin/python3 "$here/accessibility_probe.py" "$@" 2>"$work/probe.err" ||
        { cat "$work/probe.err" >&2; fail "the reader's check '$1' failed"; }
}

title=读屏测试题库
write_km1_bank "$title" "判断题%d：本题答案为正确。" "单选题%d：本题答案为A。"

start_xvfb || fail "Xvfb did not start"
start_accessibility_bus || fail "the D-Bus session did not start"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
wait_window "$title" 10 "$app_pid" >/dev/null || fail "no window titled $title"

probe answering "$title"
"$grab" "$artifacts/answering.png" >/dev/null 2>&1 || true

# 交卷 pressed through the reader's action: its result box is modal, and the action must
# return without waiting for the box to close.
probe submit
box=$(wait_window "信息：" 5 "$app_pid") || fail "no result box after 交卷"
score=$(probe result)
# The reader answered question 1 right and nothing else: one point.
[ "$score" = 1 ] || fail "the result box reads a score of '$score', expected 1"
press "$box" Return
wait_window_gone "$box" 5 || fail "the result box did not close on Return"
probe review "$score"
"$grab" "$artifacts/review.png" >/dev/null 2>&1 || true
echo "PASSED: the window read through AT-SPI"
