# Shared by the editor's real-window tests: the exam window's Xvfb helpers (xvfb_session.sh),
# a session bus with the accessibility bus beside it, a bank written by the bank tool, and
# the editor started on a file with its own state and settings folders.
# Source it after setting $here to this folder.
source "$here/../../app/xvfb_session.sh"

bus_launcher=/usr/libexec/at-spi-bus-launcher

# begin_editor_test EDITOR MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR: the start of every editor
# window test: exit 77 (skipped) without Xvfb, xdotool, D-Bus, the AT-SPI bus or Python's
# Atspi; the session begun, with the state and settings folders inside it.
begin_editor_test() {
    if [ $# -lt 4 ]; then
        echo "usage: $0 EDITOR MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR" >&2
        exit 2
    fi
    editor=$1 bank_tool=$2 grab=$3 artifacts=$4
    local tool
    for tool in Xvfb xdotool dbus-daemon mdb-export; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
            exit 77
        fi
    done
    if [ ! -x "$bus_launcher" ] ||
        ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
        echo "SKIPPED: at-spi2-core or gir1.2-atspi-2.0 is not installed" \
            "(scripts/install-deps.sh test installs them)"
        exit 77
    fi
    begin_session
    trap 'stop_accessibility_bus; end_session' EXIT
    rm -rf "$artifacts"
    mkdir -p "$artifacts"
    # Recovery files and recent files of the editor go here, never into the user's home.
    export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
    mkdir -p "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_xvfb || fail "Xvfb did not start"
    start_accessibility_bus || fail "the D-Bus session did not start"
}

# A session bus of our own, and the accessibility bus beside it; both end with the test, or
# with the shell should it be killed before its EXIT trap runs.
start_accessibility_bus() {
    local address_file=$work/bus-address i
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address_file" \
        >/dev/null 2>&1 &
    SESSION_BUS_PID=$!
    for i in $(seq 1 100); do
        [ -s "$address_file" ] && break
        sleep 0.05
    done
    [ -s "$address_file" ] || return 1
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
    export DBUS_SESSION_BUS_ADDRESS
    "$bus_launcher" --launch-immediately >"$work/bus-launcher.log" 2>&1 &
    BUS_LAUNCHER_PID=$!
    (
        while kill -0 $$ 2>/dev/null; do sleep 1; done
        kill "$BUS_LAUNCHER_PID" "$SESSION_BUS_PID" 2>/dev/null
    ) >/dev/null 2>&1 &
    BUS_WATCHDOG_PID=$!
}

stop_accessibility_bus() {
    local pid
    for pid in "${BUS_LAUNCHER_PID:-}" "${SESSION_BUS_PID:-}" "${BUS_WATCHDOG_PID:-}"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

# write_bank DIR [TITLE]: a km1 bank DIR/data.mdb written by the bank tool: questions 1-40
# true/false, 41-100 single choice, every stored answer 1.
write_bank() {
    local dir=$1 title=${2:-编辑器测试题库} i
    mkdir -p "$dir" "$work/csv"
    printf 'ksmode,explaindate,title\nkm1,2020-01-01,%s\n' "$title" >"$work/csv/config.csv"
    {
        echo 'id,type,title,item1,item2,item3,item4,picture,answer,explainid'
        for i in $(seq 1 40); do echo "$i,0,判断题$i：本题答案为正确。,正确,错误,,,,1,0"; done
        for i in $(seq 41 100); do echo "$i,1,单选题$i：本题答案为A。,甲,乙,丙,丁,,1,0"; done
    } >"$work/csv/shiti.csv"
    "$bank_tool" build "$work/csv" -o "$dir/data.mdb" --quiet || fail "mockexam-bank build"
}

# start_editor [FILE] [LOG]: the editor on FILE in the background as $app_pid.
start_editor() {
    local log=${2:-$work/app.log}
    "$editor" "$@" >"$log" 2>&1 &
    app_pid=$!
}

# editor_window NAME [SECONDS]: the id of the editor's main window for the bank file NAME
# (its title: "NAME — Question Bank Editor", with a * after NAME while edits are unsaved).
editor_window() {
    wait_window "$1 — Question Bank Editor" "${2:-15}" "$app_pid"
}

# wait_title WINDOW TITLE [SECONDS]: waits until WINDOW's title is exactly TITLE.
wait_title() {
    local i tries=$(( ${3:-10} * 20 ))
    for i in $(seq 1 "$tries"); do
        [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.05
    done
    echo "window $1 is titled '$(xdotool getwindowname "$1" 2>/dev/null)', not '$2'" >&2
    return 1
}

# keys WINDOW KEY...: focuses WINDOW and presses the keys in turn, as a user would.
keys() {
    local window=$1
    shift
    focus_window "$window"
    xdotool key --delay 80 "$@"
}

# type_text WINDOW TEXT: focuses WINDOW and types TEXT, a key at a time with a pause after
# each, so that a busy program reads them in order.
type_text() {
    focus_window "$1"
    xdotool type --delay 60 -- "$2"
}

# export_bank FILE DIR: the bank as `mockexam-bank export` writes it, into DIR.
export_bank() {
    rm -rf "$2"
    "$bank_tool" export "$1" -o "$2" >/dev/null || fail "mockexam-bank export $1"
}

# mdb_dump FILE DIR: every table of FILE as mdb-export writes it, a file each, into DIR.
mdb_dump() {
    local table
    rm -rf "$2"
    mkdir -p "$2"
    mdb-tables -1 "$1" >"$2/.tables" || fail "mdb-tables $1"
    while IFS= read -r table; do
        [ -n "$table" ] || continue
        mdb-export "$1" "$table" >"$2/$table.csv" || fail "mdb-export $1 $table"
    done <"$2/.tables"
}

# reader COMMAND...: the AT-SPI reader (editor_reader.py); fails the test when it fails.
reader() {
    /usr/bin/python3 "$here/editor_reader.py" "$@" 2>"$work/reader.err" ||
        { cat "$work/reader.err" >&2; fail "the reader's '$1' failed"; }
}

# rows CSV ID FIELD=VALUE...: the row of question ID in the CSV file (bank tool export or
# mdb-export) holds each FIELD=VALUE.
rows() {
    /usr/bin/python3 "$here/bank_rows.py" "$@" || fail "question $2 in $1"
}
