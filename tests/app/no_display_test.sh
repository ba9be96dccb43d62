#!/usr/bin/env bash
# mockexam where no window can be shown says why in one line on stderr and exits 1, rather
# than the toolkit's abort and its advice: no display, an X display that does not answer, a
# Wayland display whose socket is not there. --help and --version answer on stdout without
# any display, and a platform that can show the window (offscreen) is not refused.
#   no_display_test.sh MOCKEXAM
set -uo pipefail
mockexam=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# An X display number with no server.
for n in $(seq 91 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
dead_x=":$n"

failures=0
# check NAME STATUS STDOUT_PATTERN STDERR_PATTERN VAR=VALUE... [-- ARGS]: runs the program with
# only the variables given (of those that name a display) and checks its status and output;
# an empty pattern means that stream stays empty, "-" that it is not checked.
check() {
    local name=$1 status=$2 out_pattern=$3 err_pattern=$4
    shift 4
    local vars=() args=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do vars+=("$1") && shift; done
    [ $# -gt 0 ] && shift && args=("$@")
    local actual=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
        "${vars[@]}" timeout "${limit:-10}" "$mockexam" "${args[@]}" >"$work/out" 2>"$work/err" || actual=$?
    local problems=()
    [ "$actual" -eq "$status" ] || problems+=("exit status $actual, not $status")
    for stream in out err; do
        local pattern=$out_pattern
        [ $stream = err ] && pattern=$err_pattern
        if [ -z "$pattern" ]; then
            [ ! -s "$work/$stream" ] || problems+=("std$stream is not empty")
        elif [ "$pattern" != "-" ]; then
            [ $stream = out ] || [ "$(wc -l <"$work/err")" -eq 1 ] ||
                problems+=("stderr is not one line")
            grep -q -- "$pattern" "$work/$stream" || problems+=("std$stream does not match $pattern")
        fi
    done
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok $name: $(head -c 300 "$work/err")"
    else
        echo "FAILED $name: ${problems[*]}" >&2
        echo "--- stdout:" >&2 && cat "$work/out" >&2
        echo "--- stderr:" >&2 && cat "$work/err" >&2
        failures=$((failures + 1))
    fi
}

readonly tail_advice="start it in a desktop session, or on a virtual screen with xvfb-run"
check nothing_set 1 "" "^mockexam: no display to show the exam window on .*$tail_advice\$"
check x_display_does_not_answer 1 "" \
    "^mockexam: cannot show the exam window: the X display $dead_x (DISPLAY) does not answer\$" \
    DISPLAY="$dead_x"
check wayland_socket_missing 1 "" \
    "^mockexam: cannot show the exam window: the Wayland display no-such-socket (WAYLAND_DISPLAY) does not answer\$" \
    WAYLAND_DISPLAY=no-such-socket
check wayland_path_missing 1 "" "the Wayland display $work/runtime/gone (WAYLAND_DISPLAY) does not answer" \
    WAYLAND_DISPLAY="$work/runtime/gone"
check neither_answers 1 "" \
    "the Wayland display no-such-socket (WAYLAND_DISPLAY) does not answer, and the X display $dead_x (DISPLAY) does not answer\$" \
    WAYLAND_DISPLAY=no-such-socket DISPLAY="$dead_x"
check platform_named_without_its_display 1 "" \
    "^mockexam: cannot show the exam window on the platform xcb: DISPLAY is unset\$" \
    QT_QPA_PLATFORM=xcb
check platform_on_the_command_line 1 "" \
    "^mockexam: cannot show the exam window on the platform wayland: the Wayland display no-such-socket (WAYLAND_DISPLAY) does not answer\$" \
    WAYLAND_DISPLAY=no-such-socket DISPLAY="$dead_x" -- -platform wayland
check help 0 "^Usage: mockexam \[--help | --version\]" "" -- --help
check help_short 0 "^Usage: mockexam" "" -- -h
check version 0 "^mockexam [0-9][0-9.]*\$" "" DISPLAY="$dead_x" -- --version
# The window on a platform that can show it: the program runs until stopped, saying nothing.
limit=3 check offscreen_runs 124 "" - QT_QPA_PLATFORM=offscreen -- --an-argument-it-ignores
grep -q "^mockexam:" "$work/err" && echo "FAILED offscreen_runs: $(cat "$work/err")" >&2 &&
    failures=$((failures + 1))

[ "$failures" -eq 0 ] || exit 1
