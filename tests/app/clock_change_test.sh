#!/usr/bin/env bash
# The real mockexam program on a private Xvfb screen while its clock is set under it: the
# countdown must go on second by second. libfaketime moves the program's wall clock and leaves
# its steady clocks alone, as a daylight-saving change or setting the clock does:
#   - the exam starts at 02:59:5x summer time on the night summer time ends in Central
#     Europe, and a few seconds later the local time goes back to 02:00;
#   - the clock is then set months ahead, to just before summer time begins, and the local
#     time jumps from 01:59:59 to 03:00:00;
#   - then two days ahead by hand, then back to today.
# All of it happens in the exam's first minute, so the countdown's minutes must read 44 in
# every grab: a countdown read from the wall clock shows 104, -15, -28xx or far more.
#   clock_change_test.sh MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR
# Screenshots before and after each change stay in ARTIFACT_DIR. Exit 77 (skipped) without
# Xvfb, xdotool or libfaketime.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb_session.sh"
begin_window_test "$@"

faketime_lib=
for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    if [ -f "$candidate" ]; then faketime_lib=$candidate && break; fi
done
if [ -z "$faketime_lib" ]; then
    echo "SKIPPED: libfaketime is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi

title=时钟测试题库
write_km1_bank "$title" "判断题%d：本题答案为正确。" "单选题%d：本题答案为A。"
start_xvfb || fail "Xvfb did not start"

# set_clock UTC_TIME: from now on the program's wall clock reads UTC_TIME, and runs on from
# there. libfaketime reads this file at every call for the time.
rc="$work/faketime.rc"
set_clock() {
    printf '%+d\n' $(( $(date -u -d "$1" +%s) - $(date -u +%s) )) >"$rc.new"
    mv "$rc.new" "$rc"
}

# Central European time, its rules written out so that no time-zone file is needed: summer
# time from 01:00 UTC on the last Sunday of March to 01:00 UTC on the last Sunday of October.
# 00:59:52 UTC on 2026-10-25 is 02:59:52 summer time; at 01:00:00 UTC summer time ends.
set_clock "2026-10-25 00:59:52"
TZ="CET-1CEST,M3.5.0,M10.5.0/3" LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$rc" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_window "$title" 10 "$app_pid") || fail "no window titled $title"

# 标签时间: client 731,303, 56 x 24, red bold text from its left edge. Its first 24 columns
# hold the minutes' two digits.
label_x=$(( EXAM_X + 731 )) label_y=$(( EXAM_Y + 303 ))
minutes_rect="$label_x $label_y 24 24"
label_rect="$label_x $label_y 56 24"

# The first tick comes a second after set-up: wait for the label's text.
for i in $(seq 1 50); do
    if "$grab" "$work/minutes-44.png" --crop $minutes_rect --has $minutes_rect FF0000 \
        >/dev/null; then
        break
    fi
    [ "$i" -lt 50 ] || fail "the countdown never showed"
    sleep 0.1
done
"$grab" "$artifacts/01-summer-time.png" --crop $label_rect >/dev/null

# watch SECONDS NAME: grabs the label for SECONDS seconds: its minutes must stay as in the
# first grab, and the whole label is kept once per text it showed. Ends with a screenshot
# NAME.png of the window.
grabs=0
watch() {
    local until=$(( $(date +%s%N) / 1000000 + $1 * 1000 )) sample
    while [ $(( $(date +%s%N) / 1000000 )) -lt "$until" ]; do
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
        "$grab" "$work/minutes.png" --crop $minutes_rect >/dev/null
        if ! cmp -s "$work/minutes.png" "$work/minutes-44.png"; then
            cp "$work/minutes.png" "$artifacts/minutes-jumped.png"
            "$grab" "$artifacts/jumped.png" --crop $label_rect >/dev/null || true
            fail "the countdown's minutes changed ($2; see minutes-jumped.png, jumped.png)"
        fi
        sample="$work/label-$grabs.png"
        "$grab" "$sample" --crop $label_rect >/dev/null
        grabs=$(( grabs + 1 ))
        sleep 0.1
    done
    "$grab" "$artifacts/$2.png" --crop "$EXAM_X" "$EXAM_Y" 804 507 >/dev/null
}

start=$(date +%s)
watch 12 02-summer-time-ended
set_clock "2027-03-28 00:59:56"
watch 8 03-summer-time-began
set_clock "$(date -u -d '+2 days' '+%F %T')"
watch 3 04-two-days-ahead
set_clock "$(date -u '+%F %T')"
watch 3 05-back-to-today
watched=$(( $(date +%s) - start ))

# The label went on ticking all along, never faster than a text a second. (A grab takes the
# better part of a second on a busy machine, so the grabs miss some texts.)
texts=$(md5sum "$work"/label-*.png | cut -d' ' -f1 | sort -u | wc -l)
echo "$grabs grabs over ${watched}s showed $texts countdown texts, minutes always as at first"
[ "$texts" -ge $(( watched / 3 )) ] || fail "only $texts texts in ${watched}s: the countdown stood"
[ "$texts" -le $(( watched + 2 )) ] || fail "$texts texts in ${watched}s: more than one a second"
echo "PASSED: screenshots in $artifacts"
