# Shared by the real-window scripts: a private Xvfb screen of 1280 x 1024 and helpers around
# xdotool. Source it, call begin_session, then start_xvfb; the session ends on exit.
# There is no window manager on that screen: windows have no frame, and keyboard focus is
# given explicitly (focus_window) before keys are pressed.

# begin_session: makes the scratch folder $work (with the XDG_RUNTIME_DIR Qt wants in it)
# and sets the traps that, on exit, end the program started as $app_pid, stop Xvfb and
# remove $work.
begin_session() {
    work=$(mktemp -d)
    app_pid=
    trap end_session EXIT
    trap 'exit 1' INT TERM
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# begin_window_test MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR: the start of every
# real-window test: its arguments as $mockexam, $bank_tool, $grab and $artifacts, exit 77
# (skipped) without Xvfb or xdotool, the session begun and ARTIFACT_DIR emptied.
begin_window_test() {
    if [ $# -ne 4 ]; then
        echo "usage: $0 MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR" >&2
        exit 2
    fi
    mockexam=$1 bank_tool=$2 grab=$3 artifacts=$4
    local tool
    for tool in Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
            exit 77
        fi
    done
    begin_session
    rm -rf "$artifacts"
    mkdir -p "$artifacts"
}

source "$(dirname "${BASH_SOURCE[0]}")/fail.sh"

# fail_details: what fail shows after its message in a real-window test: what is on the
# screen (a screenshot in $artifacts and the names of the windows shown) and the program's
# output.
fail_details() {
    if [ -n "${DISPLAY:-}" ]; then
        "$grab" "$artifacts/failure.png" >/dev/null 2>&1 || true
        for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
            echo "window shown: $(xdotool getwindowname "$id" 2>/dev/null || true)" >&2
        done
    fi
    if [ -s "$work/app.log" ]; then echo "--- program output:" >&2 && cat "$work/app.log" >&2; fi
}

# write_km1_bank TITLE TF_TEXT SC_TEXT: a "km1" bank in $work/app/data.mdb (with the program
# copied beside it) as build_km1_bank writes it.
write_km1_bank() {
    build_km1_bank "$work/app/data.mdb" "$@"
    copy_program "$work/app"
}

# build_km1_bank FILE TITLE TF_TEXT SC_TEXT: a "km1" bank FILE written by the bank tool whose
# stored answers are all 1 (正确, or A), so the right answers are known whatever order the
# paper draws. Questions 1-40 are true/false, 41-100 single-choice; their texts are TF_TEXT
# and SC_TEXT with any %d replaced by the id.
build_km1_bank() {
    local file=$1 title=$2 tf_text=$3 sc_text=$4 i
    mkdir -p "$work/csv" "$(dirname "$file")"
    printf 'ksmode,explaindate,title\nkm1,2020-01-01,%s\n' "$title" >"$work/csv/config.csv"
    {
        echo 'id,type,title,item1,item2,item3,item4,picture,answer,explainid'
        for i in $(seq 1 40); do echo "$i,0,${tf_text//%d/$i},正确,错误,,,,1,0"; done
        for i in $(seq 41 100); do echo "$i,1,${sc_text//%d/$i},甲,乙,丙,丁,,1,0"; done
    } >"$work/csv/shiti.csv"
    "$bank_tool" build "$work/csv" -o "$file" --quiet || fail "mockexam-bank build"
}

# close_with_escape WINDOW: Esc closes the window and the program ends normally, within 5 s.
close_with_escape() {
    press "$1" Escape
    expect_normal_end 5 Esc
}

# expect_normal_end SECONDS WHAT: the program started as $app_pid ends, with status 0, within
# SECONDS of WHAT (the key that was to end it).
expect_normal_end() {
    local i status=0
    for i in $(seq 1 $(( $1 * 10 ))); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program still runs $1 s after $2"
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
}

# copy_program DIR: a copy of the program, with its worker, in DIR. A copy, not a link: the
# program finds its bank, and its worker, beside its resolved executable.
copy_program() {
    cp "$mockexam" "$1/mockexam"
    cp "$(dirname "$mockexam")/mockexam-dbworker" "$1/"
}

end_session() {
    if [ -n "${app_pid:-}" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null; fi
    stop_xvfb
    rm -rf "$work"
}

# start_xvfb: starts Xvfb on a free display (the server picks it) and exports DISPLAY.
# -noreset: by default the server resets whenever its last client leaves, and a program
# connecting in that moment is refused ("could not connect to display"); between the
# xdotool calls and the program's start there often is no client.
start_xvfb() {
    local fd_file i
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 1 100); do
        if [ -s "$fd_file" ]; then
            export DISPLAY=":$(head -n 1 "$fd_file")"
            rm -f "$fd_file"
            if xdotool getdisplaygeometry >/dev/null 2>&1; then
                # Should the caller be killed (a test timeout) before its EXIT trap runs, this
                # stops the server, and with it every program still drawing on it.
                (
                    while kill -0 $$ 2>/dev/null && kill -0 "$XVFB_PID" 2>/dev/null; do
                        sleep 1
                    done
                    kill "$XVFB_PID" 2>/dev/null
                ) >/dev/null 2>&1 &
                XVFB_WATCHDOG_PID=$!
                return 0
            fi
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$fd_file"
    echo "could not start Xvfb" >&2
    return 1
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    if [ -n "${XVFB_WATCHDOG_PID:-}" ]; then
        kill "$XVFB_WATCHDOG_PID" 2>/dev/null || true
        wait "$XVFB_WATCHDOG_PID" 2>/dev/null || true
        XVFB_WATCHDOG_PID=
    fi
}

# wait_window NAME [SECONDS] [PID]: prints the id of the first visible window titled exactly
# NAME; gives up early when process PID (the program expected to show it) has ended.
wait_window() {
    local i id tries=$(( ${2:-10} * 20 ))
    for i in $(seq 1 "$tries"); do
        if [ -n "${3:-}" ] && ! kill -0 "$3" 2>/dev/null; then
            echo "the program ended before a window titled '$1' appeared" >&2
            return 1
        fi
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    echo "no window titled '$1' appeared" >&2
    return 1
}

# wait_window_gone ID [SECONDS]: waits until window ID is no longer mapped.
wait_window_gone() {
    local i tries=$(( ${2:-5} * 20 ))
    for i in $(seq 1 "$tries"); do
        if ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; then
            return 0
        fi
        sleep 0.05
    done
    echo "window $1 is still shown" >&2
    return 1
}

# window_geometry ID: prints "X Y W H" of window ID on the screen.
window_geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# focus_window ID: gives window ID the keyboard focus (no window manager does it).
focus_window() {
    timeout 2 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# click WINDOW X Y: a left click at client coordinates of WINDOW.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# press WINDOW KEY: focuses WINDOW and presses KEY (through XTEST, as a real key would come;
# keys sent to a window directly are marked synthetic and Qt may ignore them).
press() {
    focus_window "$1"
    xdotool key "$2"
}

# The exam window on this screen: 816 x 538 outside, centred by integer division; with no
# window manager its client area starts at the centred point.
EXAM_X=$(( (1280 - 816) / 2 ))
EXAM_Y=$(( (1024 - 538) / 2 ))

# expect NAME CHECK...: grabs the exam window until every check holds (at most ~5 s; the
# program handles each click asynchronously), keeping the last grab as NAME.png.
expect() {
    local name=$1 i
    shift
    for i in $(seq 1 25); do
        if "$grab" "$artifacts/$name.png" --crop "$EXAM_X" "$EXAM_Y" 804 507 "$@" \
            >"$work/grab.txt"; then
            return 0
        fi
        sleep 0.2
    done
    cat "$work/grab.txt" >&2
    fail "screen '$name' never showed what was expected"
}

# sheet_point N: client coordinates of the middle of answer-sheet button N (rows of 25 in the
# group box at 16,374; button at 31*col-25, 30*row-18 inside it, 28 x 24).
sheet_point() {
    local row=$(( ($1 - 1) / 25 + 1 )) col=$(( ($1 - 1) % 25 + 1 ))
    echo "$(( 16 + 31 * col - 25 + 14 )) $(( 374 + 30 * row - 18 + 12 ))"
}

# sheet_rect N: "X Y W H" on the screen of the inside of sheet button N, clear of its edges.
sheet_rect() {
    local row=$(( ($1 - 1) / 25 + 1 )) col=$(( ($1 - 1) % 25 + 1 ))
    echo "$(( EXAM_X + 16 + 31 * col - 25 + 3 )) $(( EXAM_Y + 374 + 30 * row - 18 + 3 )) 22 18"
}
