#!/usr/bin/env bash
# The real mockexam program on a private Xvfb screen while its bank reader stops answering
# (stopped with SIGSTOP, as a reader waiting on a stalled network folder is): a new paper is
# asked for, and the reader started for it stops before it answers; the window shows the note
# "正在读取题库…" while it waits, and once the reader has shown no progress for the stall limit
# a box says so; the stopped reader is ended, and the program goes on and ends normally with
# Esc.
#   stalled_reader_test.sh MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR
# Exit 77 (skipped) without Xvfb or xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb_session.sh"
begin_window_test "$@"

stall_limit=$(sed -n 's/^inline constexpr std::chrono::seconds kStallLimit{\([0-9]*\)};.*/\1/p' \
    "$here/../../platform/db/worker_process.h")
[ -n "$stall_limit" ] || fail "kStallLimit not found in worker_process.h"

title=停顿测试题库
write_km1_bank "$title" "判断题%d：本题答案为正确。" "单选题%d：本题答案为A。"
# Each bank gets a reader of its own: the first (the paper at start-up) reads on, the next (the
# new paper's) stops itself before it starts, and leaves its process id for the checks below.
cp "$(dirname "$mockexam")/mockexam-dbworker" "$work/app/mockexam-dbworker.real"
rm -f "$work/app/mockexam-dbworker"
cat >"$work/app/mockexam-dbworker" <<READER
#!/usr/bin/env bash
if [ -e "$work/reader-started" ]; then
    echo \$\$ >"$work/stopped-reader"
    kill -STOP \$\$
fi
touch "$work/reader-started"
exec "$work/app/mockexam-dbworker.real" "\$@"
READER
chmod +x "$work/app/mockexam-dbworker"

start_xvfb || fail "Xvfb did not start"
"$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_window "$title" 10 "$app_pid") || fail "no window titled $title"

[ -e "$work/reader-started" ] || fail "the program started no reader"

# 交卷, its result box closed, then 重新出卷 (both at 710,340): the new paper needs the reader.
click "$win" 750 356
box=$(wait_window "信息：" 5 "$app_pid") || fail "no result box after 交卷"
press "$box" Return
wait_window_gone "$box" 5 || fail "the result box did not close on Return"
asked=$(date +%s)
click "$win" 750 356

note=$(wait_window "正在读取题库…" 5 "$app_pid") || fail "no busy note while the reader is stopped"
reader=$(cat "$work/stopped-reader" 2>/dev/null || true)
[ -n "$reader" ] || fail "the new paper's reader did not stop"
"$grab" "$artifacts/01-busy.png" >/dev/null 2>&1 || true
# The user's clicks wait; the program is not frozen: the note is there and the process lives.
click "$win" $(sheet_point 5)

error_box=$(wait_window "mockexam" $(( stall_limit + 30 )) "$app_pid") ||
    fail "no box after the reader stalled"
waited=$(( $(date +%s) - asked ))
"$grab" "$artifacts/02-stalled-box.png" >/dev/null 2>&1 || true
echo "box after ${waited} s (stall limit ${stall_limit} s)"
[ "$waited" -ge $(( stall_limit - 1 )) ] || fail "the box came before the stall limit"
if xdotool search --onlyvisible --name '^正在读取题库…$' >/dev/null 2>&1; then
    fail "the busy note is still shown with the box"
fi
if kill -0 "$reader" 2>/dev/null; then fail "the stopped reader $reader was not ended"; fi

press "$error_box" Return
wait_window_gone "$error_box" 5 || fail "the box did not close on Return"
press "$win" Escape
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "Esc did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASSED"
