#!/usr/bin/env bash
# mockexam started with no display at all says so in one line on stderr and exits 1, rather
# than the toolkit's abort.
#   no_display_test.sh MOCKEXAM
set -uo pipefail
mockexam=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$mockexam" >"$work/out" 2>"$work/err"
status=$?
fail() {
    echo "FAILED: $*" >&2
    echo "--- stdout:" >&2 && cat "$work/out" >&2
    echo "--- stderr:" >&2 && cat "$work/err" >&2
    exit 1
}
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ ! -s "$work/out" ] || fail "something was printed on stdout"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "stderr is not exactly one line"
grep -q "^mockexam: no display" "$work/err" || fail "the line does not say that there is no display"
echo "ok: $(cat "$work/err")"
