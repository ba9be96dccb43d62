#!/usr/bin/env bash
# The real bank editor on a private Xvfb screen, driven from the keyboard with xdotool as a
# teacher would drive it, and read over AT-SPI as a screen reader reads it. One case a run:
#   editor_window_test.sh CASE EDITOR MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR [REAL_BANKS]
#   edit          open a bank given on the command line, pick a question from the list, type
#                 its text, move its answer, choose its picture through the file dialog,
#                 Ctrl+S; the saved file read by the bank tool and by mdb-export holds what
#                 was typed, every other row as it was; the old file is data.mdb.bak; the
#                 picture was copied (not moved) into picture/
#   crash         an edit, the recovery delay, kill -9; the next start offers the edit back,
#                 Return accepts it, Ctrl+S saves it
#   changed       the file rewritten by the bank tool after it was opened: Ctrl+S says so in
#                 a message box the reader can read, and the file stays as rewritten
#   undo          two edits saved; Ctrl+Z twice and Ctrl+S give back the original rows of
#                 every table; Ctrl+Shift+Z twice and Ctrl+S give back the edited rows
#   real          a real Access file opened and saved (Save As where the editor asks for a
#                 new name); every table of the saved file equals the original's (mdb-export)
#   reader        every control of the window named and with a role, the list's rows and
#                 cells and the form's labelled fields, in English (C.UTF-8)
#   reader-zh     the same under zh_CN.UTF-8, in Chinese
# Screenshots of failures stay in ARTIFACT_DIR. Exit 77 (skipped) without Xvfb, xdotool,
# D-Bus, the AT-SPI bus, Python's Atspi or mdb-tools (or, for "real", the real files).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/editor_session.sh"
case_name=${1:-}
shift || true
real_banks=${5:-}
if [ "$case_name" = real ] && [ ! -d "$real_banks" ]; then
    echo "SKIPPED: no folder of real Access files ($real_banks)"
    exit 77
fi
begin_editor_test "$@"
export LC_ALL=${LC_ALL:-C.UTF-8}

bank=$work/bank/data.mdb
write_bank "$work/bank"
cp "$bank" "$work/original.mdb"
export_bank "$bank" "$work/original-export"
mdb_dump "$bank" "$work/original-tables"

# The texts typed. Keys only: xdotool types a character the keyboard lacks by mapping it on a
# spare key for a moment, and Qt reads the keyboard map back too late to see it every time;
# the Chinese of the bank's other fields must come through the save untouched instead.
typed_text='Q41: slow down when the amber light flashes (edited)'
typed_more='Second edit, 2nd line'

# open_on FILE NAME: the editor on FILE as $app_pid; its window (title NAME) as $win.
open_on() {
    start_editor "$1"
    win=$(editor_window "$2" 20) || fail "no editor window for $1"
}

# pick_question WINDOW ID: the list focused (Ctrl+1) and ID typed: the list's own search
# goes to the question whose id starts so, and the form shows it.
pick_question() {
    keys "$1" ctrl+1
    sleep 0.3
    type_text "$1" "$2"
    sleep 0.6
}

# edit_text WINDOW TEXT: Ctrl+2 to the question's text, everything in it replaced by TEXT,
# Tab out of it (which writes it into the bank as one undo step).
edit_text() {
    keys "$1" ctrl+2 ctrl+a
    type_text "$1" "$2"
    keys "$1" Tab
}

# answer_b WINDOW: Alt+W to the answer's first radio button, Right to the second (which
# chooses it).
answer_b() {
    keys "$1" alt+w
    sleep 0.2
    keys "$1" Right
}

# save WINDOW NAME: Ctrl+S, then the title without the mark of unsaved edits.
save() {
    keys "$1" ctrl+s
    wait_title "$1" "$2 — Question Bank Editor" 20 || fail "the title never lost its * after Ctrl+S"
}

quit_editor() {
    keys "$1" ctrl+q
    expect_normal_end 10 Ctrl+Q
}

# same_tables A B: the mdb-export dumps A and B hold the same tables with the same rows.
same_tables() {
    diff -r "$1" "$2" >"$work/tables.diff" || { head -40 "$work/tables.diff" >&2; fail "$3"; }
}

case $case_name in
edit)
    picture_source=$work/chosen/crossing-photo.jpg
    mkdir -p "$work/chosen"
    cp "$here/../../../samples/bank/picture/anquanchukou.jpg" "$picture_source"
    open_on "$bank" data.mdb
    pick_question "$win" 41
    edit_text "$win" "$typed_text"
    wait_title "$win" "data.mdb* — Question Bank Editor" 5 || fail "the typed text made no edit"
    answer_b "$win"
    # Alt+H presses "Choose…"; the file dialog takes the file's path typed into its name box.
    keys "$win" alt+h
    dialog=$(wait_window "Choose a picture" 10 "$app_pid") || fail "no file dialog"
    sleep 0.5
    type_text "$dialog" "$picture_source"
    keys "$dialog" Return
    wait_window_gone "$dialog" 10 || fail "the file dialog did not close"
    save "$win" data.mdb
    quit_editor "$win"

    export_bank "$bank" "$work/saved-export"
    rows "$work/saved-export/shiti.csv" 41 "title=$typed_text" answer=2 picture=crossing-photo.jpg \
        item1=甲 item2=乙 item3=丙 item4=丁 type=1 explainid=0
    mdb_dump "$bank" "$work/saved-tables"
    rows "$work/saved-tables/shiti.csv" 41 "title=$typed_text" answer=2 picture=crossing-photo.jpg
    # Nothing else changed: every other row of every table as the tool wrote it.
    for dir in original saved; do
        grep -v '^41,' "$work/$dir-tables/shiti.csv" >"$work/$dir-others.csv"
    done
    cmp -s "$work/original-others.csv" "$work/saved-others.csv" ||
        fail "rows other than question 41 changed: $(diff "$work/original-others.csv" "$work/saved-others.csv" | head -5)"
    cmp -s "$work/original-tables/config.csv" "$work/saved-tables/config.csv" ||
        fail "the config row changed"
    cmp -s "$work/original.mdb" "$bank.bak" || fail "data.mdb.bak is not the file as it was"
    cmp -s "$picture_source" "$work/bank/picture/crossing-photo.jpg" ||
        fail "the picture was not copied into picture/"
    [ -f "$picture_source" ] || fail "the chosen picture was moved, not copied"
    ;;
crash)
    open_on "$bank" data.mdb
    pick_question "$win" 41
    edit_text "$win" "$typed_text"
    wait_title "$win" "data.mdb* — Question Bank Editor" 5 || fail "the typed text made no edit"
    # The recovery is written a few seconds after the last edit (RecoveryKeeper::kDelayMs).
    delay_ms=$(sed -n 's/.*static constexpr int kDelayMs = \([0-9]*\);.*/\1/p' \
        "$here/../../../editor/recovery_keeper.h")
    [ -n "$delay_ms" ] || fail "kDelayMs not found in recovery_keeper.h"
    sleep $(( delay_ms / 1000 + 2 ))
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    ls "$XDG_STATE_HOME/mockexam-editor/"* >/dev/null 2>&1 || fail "no recovery file was written"
    cmp -s "$work/original.mdb" "$bank" || fail "the bank changed without a save"

    # The next start offers the edit back; Return takes the default, Recover.
    start_editor "$bank" "$work/app2.log"
    offer=$(wait_window "Recover unsaved edits" 20 "$app_pid") || fail "no offer of the lost edits"
    reader box "Recover unsaved edits" >"$work/offer.txt"
    grep -qF "$bank" "$work/offer.txt" || fail "the offer does not name the bank: $(cat "$work/offer.txt")"
    keys "$offer" Return
    wait_window_gone "$offer" 10 || fail "the offer did not close on Return"
    win=$(editor_window "data.mdb\\*" 20) || fail "no window with the recovered, unsaved edits"
    save "$win" data.mdb
    quit_editor "$win"
    export_bank "$bank" "$work/saved-export"
    rows "$work/saved-export/shiti.csv" 41 "title=$typed_text" answer=1
    [ -z "$(ls -A "$XDG_STATE_HOME/mockexam-editor" 2>/dev/null)" ] ||
        fail "the recovery is still there after the save: $(ls "$XDG_STATE_HOME/mockexam-editor")"
    ;;
changed)
    open_on "$bank" data.mdb
    pick_question "$win" 41
    answer_b "$win"
    wait_title "$win" "data.mdb* — Question Bank Editor" 5 || fail "the answer made no edit"
    # Another teacher's bank takes the file's place meanwhile.
    sed -i 's/编辑器测试题库/另一位老师的题库/' "$work/csv/config.csv"
    sleep 1.1  # a new modification time, even on a file system of whole seconds
    "$bank_tool" build "$work/csv" -o "$bank" --quiet || fail "rewriting the bank"
    cp "$bank" "$work/rewritten.mdb"
    keys "$win" ctrl+s
    warning=$(wait_window "The file changed on disk" 20 "$app_pid") ||
        fail "Save said nothing of the changed file"
    reader box "The file changed on disk" >"$work/warning.txt"
    grep -qF "was changed by someone else since it was opened" "$work/warning.txt" ||
        fail "the box reads: $(cat "$work/warning.txt")"
    grep -qF "$bank" "$work/warning.txt" || fail "the box does not name the file"
    grep -qF "Save as" "$work/warning.txt" || fail "the box offers no Save As"
    keys "$warning" Escape
    wait_window_gone "$warning" 10 || fail "the box did not close on Esc"
    cmp -s "$work/rewritten.mdb" "$bank" || fail "the changed file was overwritten"
    [ ! -e "$bank.bak" ] || fail "a .bak was made although nothing was saved"
    xdotool getwindowname "$win" | grep -qF 'data.mdb*' || fail "the edit was dropped"
    ;;
undo)
    open_on "$bank" data.mdb
    pick_question "$win" 41
    edit_text "$win" "$typed_more"
    answer_b "$win"
    save "$win" data.mdb
    mdb_dump "$bank" "$work/edited-tables"
    rows "$work/edited-tables/shiti.csv" 41 "title=$typed_more" answer=2
    # Undo works on the bank's edits from the list (in a text field Ctrl+Z is the field's).
    keys "$win" ctrl+1 ctrl+z ctrl+z
    wait_title "$win" "data.mdb* — Question Bank Editor" 5 || fail "Ctrl+Z made no change"
    save "$win" data.mdb
    mdb_dump "$bank" "$work/undone-tables"
    same_tables "$work/original-tables" "$work/undone-tables" "undo did not restore the rows"
    export_bank "$bank" "$work/undone-export"
    diff -r "$work/original-export" "$work/undone-export" >&2 ||
        fail "undo: the bank tool reads other rows than the original"
    keys "$win" ctrl+1 ctrl+shift+z ctrl+shift+z
    wait_title "$win" "data.mdb* — Question Bank Editor" 5 || fail "Ctrl+Shift+Z made no change"
    save "$win" data.mdb
    mdb_dump "$bank" "$work/redone-tables"
    same_tables "$work/edited-tables" "$work/redone-tables" "redo did not restore the edited rows"
    quit_editor "$win"
    ;;
real)
    # A real file (REAL_BANK in the real folder); where the editor asks for a new name, Save As
    # writes it as copy.mdb through the file dialog.
    source_file=$real_banks/${REAL_BANK:-jet4-testUnicodeCompV2003.mdb}
    [ -f "$source_file" ] || { echo "SKIPPED: no $source_file"; exit 77; }
    mkdir -p "$work/real"
    cp "$source_file" "$work/real/real.mdb"
    chmod u+w "$work/real/real.mdb"
    mdb_dump "$work/real/real.mdb" "$work/real-original"
    open_on "$work/real/real.mdb" real.mdb
    keys "$win" ctrl+s
    saved=$work/real/real.mdb
    for i in $(seq 1 100); do
        if xdotool search --onlyvisible --name '^Save under a new name$' >/dev/null 2>&1; then
            box_win=$(wait_window "Save under a new name" 5 "$app_pid")
            reader box "Save under a new name" >"$work/not-kept.txt"
            cat "$work/not-kept.txt"
            keys "$box_win" Return
            dialog=$(wait_window "Save the bank as" 10 "$app_pid") || fail "no Save As dialog"
            sleep 0.5
            keys "$dialog" ctrl+a
            type_text "$dialog" "$work/real/copy.mdb"
            keys "$dialog" Return
            # Saved under the new name, the loss is named once more, and Save goes on.
            confirm=$(wait_window "Save under a new name" 10 "$app_pid") ||
                fail "no confirmation of the loss under the new name"
            keys "$confirm" Return
            saved=$work/real/copy.mdb
            wait_title "$win" "copy.mdb — Question Bank Editor" 30 || fail "copy.mdb not saved"
            break
        fi
        [ "$(xdotool getwindowname "$win")" = "real.mdb — Question Bank Editor" ] &&
            [ -e "$work/real/real.mdb.bak" ] && break
        sleep 0.1
    done
    mdb_dump "$saved" "$work/real-saved"
    same_tables "$work/real-original" "$work/real-saved" "$(basename "$source_file"): tables differ after open and save"
    quit_editor "$win"
    ;;
reader)
    open_on "$bank" data.mdb
    sleep 1
    reader window en
    ;;
reader-zh)
    mkdir -p "$work/locales"
    localedef -i zh_CN -f UTF-8 "$work/locales/zh_CN.UTF-8" >"$work/localedef.log" 2>&1 || true
    [ -f "$work/locales/zh_CN.UTF-8/LC_CTYPE" ] ||
        fail "localedef could not make zh_CN.UTF-8: $(cat "$work/localedef.log")"
    export LOCPATH=$work/locales LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
    start_editor "$bank"
    win=
    for i in $(seq 1 200); do
        win=$(xdotool search --onlyvisible --pid "$app_pid" --name 'data.mdb' 2>/dev/null | head -n 1 || true)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || fail "no editor window"
    sleep 1
    reader window zh
    ;;
*)
    echo "unknown case '$case_name'" >&2
    exit 2
    ;;
esac
echo "PASSED: $case_name"
