# Shared by the editor's real-window tests: the Xvfb helpers (support/xvfb_session.sh), a
# session bus with the accessibility bus beside it, a bank written by the bank tool, and the
# editor started on a file with its own state and settings folders.
# Source it after setting $here to this folder.
source "$here/../../support/xvfb_session.sh"
source "$here/../../support/accessibility_bus.sh"

# begin_editor_test EDITOR MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR: the start of every editor
# window test: exit 77 (skipped) without Xvfb, xdotool, mdb-tools, D-Bus, the AT-SPI bus or
# Python's Atspi; the session begun, with the state and settings folders inside it.
begin_editor_test() {
    if [ $# -lt 4 ]; then
        echo "usage: $0 EDITOR MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR" >&2
        exit 2
    fi
    editor=$1
    if ! command -v mdb-export >/dev/null; then
        echo "SKIPPED: mdb-export is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
    skip_without_accessibility_bus
    begin_window_test "$1" "$2" "$3" "$4"
    trap 'stop_accessibility_bus; end_session' EXIT
    # Recovery files and recent files of the editor go here, never into the user's home.
    export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
    mkdir -p "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_xvfb || fail "Xvfb did not start"
    start_accessibility_bus || fail "the D-Bus session did not start"
}

# write_bank DIR [TITLE]: a km1 bank DIR/data.mdb written by the bank tool: questions 1-40
# true/false, 41-100 single choice, every stored answer 1.
write_bank() {
    build_km1_bank "$1/data.mdb" "${2:-编辑器测试题库}" \
        "判断题%d：本题答案为正确。" "单选题%d：本题答案为A。"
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
