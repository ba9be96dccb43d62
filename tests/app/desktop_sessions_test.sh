#!/usr/bin/env bash
# The real mockexam program on the window systems of today's desktops, each a real server
# started here: an X server (Xvfb) and a Wayland compositor (weston, headless). On each the
# window opens with question 1 drawn, and names the desktop entry the package installs: the
# X11 class is the entry's StartupWMClass, the Wayland app id is the entry's name. Without
# Qt's Wayland plugin the program falls back on the X display, and with no X display either
# it says so in one line.
#   desktop_sessions_test.sh MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR PACKAGING_DIR QT_PLATFORMS_DIR
# PACKAGING_DIR holds the desktop entry as the build makes it; QT_PLATFORMS_DIR is Qt's folder
# of platform plugins. Screenshots stay in ARTIFACT_DIR. Exit 77 (skipped) without Xvfb,
# xdotool, xprop, weston or Qt's Wayland plugin (qt6-wayland).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb_session.sh"
[ $# -eq 6 ] || { echo "usage: $0 MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR PACKAGING_DIR QT_PLATFORMS_DIR" >&2; exit 2; }
packaging_dir=$5 qt_platforms=$6
for tool in weston weston-screenshooter xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh test installs it)"
        exit 77
    fi
done
if [ ! -f "$qt_platforms/libqwayland-generic.so" ]; then
    echo "SKIPPED: Qt's Wayland plugin is not in $qt_platforms (package qt6-wayland)"
    exit 77
fi
begin_window_test "$1" "$2" "$3" "$4"

weston_pid=
trap 'if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; fi; end_session' EXIT

# The desktop entry the package installs, and the names the window must give.
desktop=$(grep -l '^Exec=mockexam$' "$packaging_dir"/*.desktop 2>/dev/null | head -n 1) ||
    fail "no desktop entry for mockexam in $packaging_dir"
[ -n "$desktop" ] || fail "no desktop entry for mockexam in $packaging_dir"
app_id=$(basename "$desktop" .desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
echo "desktop entry $app_id, StartupWMClass '${wm_class}'"

# Every question of a kind has the same text, so that question 1 reads the same whatever
# order the paper draws, and its pixels can be compared across the two window systems.
title=桌面会话测试
write_km1_bank "$title" "判断题：本题答案为正确。" "单选题：本题答案为A。"

readonly blue=0000FF
# Question 1's sheet button is white on blue while it is the current question; the first
# 8 x 8 block of that blue (by rows) is the corner of its face, and tells where the window is.
readonly question_label="17 14 779 77"  # the question label's place in the client area

stop_program() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        app_pid=
    fi
}

# --- X11: the class, and question 1 as the reference picture ------------------------------
start_xvfb || fail "Xvfb did not start"
x_display=$DISPLAY
env -u WAYLAND_DISPLAY "$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_window "$title" 10 "$app_pid") || fail "no window titled $title on X11"
class=$(xprop -id "$win" WM_CLASS)
echo "X11: $class"
[ "$class" = 'WM_CLASS(STRING) = "mockexam", "mockexam"' ] || fail "X11 class: $class"
if [ -n "$wm_class" ]; then
    [ "$class" = "WM_CLASS(STRING) = \"mockexam\", \"$wm_class\"" ] ||
        fail "the X11 class is not the desktop entry's StartupWMClass $wm_class"
fi
# With no window manager the client area sits at the centred point (see xvfb_session.sh).
found=
for i in $(seq 1 25); do
    if found=$("$grab" "$artifacts/x11.png" --find "$blue" 8 8); then break; fi
    sleep 0.2
done
[ -n "$found" ] || fail "question 1's sheet button never turned blue on X11"
read -r blue_x blue_y <<<"$found"
offset_x=$(( blue_x - EXAM_X )) offset_y=$(( blue_y - EXAM_Y ))
read -r lx ly lw lh <<<"$question_label"
"$grab" "$artifacts/x11-question.png" --crop $(( EXAM_X + lx )) $(( EXAM_Y + ly )) "$lw" "$lh" \
    --not-only $(( EXAM_X + lx )) $(( EXAM_Y + ly )) "$lw" "$lh" F0F0F0 >/dev/null ||
    fail "the question label is empty on X11"
stop_program
unset DISPLAY

# --- Wayland: the app id, the title, and question 1 drawn as on X11 ------------------------
# --debug lets a client other than weston's own take screenshots.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
    --socket=mockexam-test --idle-time=0 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
# Should this script be killed before its EXIT trap runs (a test timeout), weston goes too.
(
    while kill -0 $$ 2>/dev/null && kill -0 "$weston_pid" 2>/dev/null; do sleep 1; done
    kill "$weston_pid" 2>/dev/null
) >/dev/null 2>&1 &
for i in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/mockexam-test" ] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended: $(tail -n 5 "$work/weston.log")"
    sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/mockexam-test" ] || fail "weston made no socket"
export WAYLAND_DISPLAY=mockexam-test

# WAYLAND_DEBUG=1 logs the requests the program sends its compositor.
WAYLAND_DEBUG=1 "$work/app/mockexam" >"$work/app.log" 2>"$work/wayland.log" &
app_pid=$!
for i in $(seq 1 100); do
    grep -q 'xdg_toplevel@[0-9]*\.set_app_id' "$work/wayland.log" && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$work/wayland.log")"
    sleep 0.1
done
sent_id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$work/wayland.log" | tail -n 1)
sent_title=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_title("\(.*\)")$/\1/p' "$work/wayland.log" | tail -n 1)
echo "Wayland: app id '$sent_id', title '$sent_title'"
[ "$sent_id" = "$app_id" ] || fail "the Wayland app id '$sent_id' is not the desktop entry's name $app_id"
[ "$sent_title" = "$title" ] || fail "the Wayland title '$sent_title' is not $title"

mkdir -p "$work/shots"
same=
for i in $(seq 1 25); do
    rm -f "$work/shots"/*.png
    (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || true
    shot=$(ls "$work/shots"/*.png 2>/dev/null | head -n 1 || true)
    if [ -n "$shot" ] && found=$("$grab" "$artifacts/wayland.png" --from "$shot" --find "$blue" 8 8); then
        read -r blue_x blue_y <<<"$found"
        client_x=$(( blue_x - offset_x )) client_y=$(( blue_y - offset_y ))
        "$grab" "$artifacts/wayland-question.png" --from "$shot" \
            --crop $(( client_x + lx )) $(( client_y + ly )) "$lw" "$lh" >/dev/null
        if cmp -s "$artifacts/x11-question.png" "$artifacts/wayland-question.png"; then
            same=yes
            break
        fi
    fi
    sleep 0.2
done
[ -n "$same" ] || fail "question 1 on Wayland is not drawn as on X11 (see $artifacts)"
echo "Wayland: question 1 drawn as on X11, window's client area at $client_x,$client_y"
stop_program

# --- Without Qt's Wayland plugin: X11 if there is one, else one line ---------------------
# The plugin is hidden in a mount namespace of the program's own, over Qt's plugin folder.
if ! unshare -rm true 2>/dev/null; then
    echo "note: no mount namespace here (unshare -rm); the cases without the plugin are not run"
    exit 0
fi
mkdir -p "$work/no-wayland"
for plugin in "$qt_platforms"/*.so; do
    case $(basename "$plugin") in
    *wayland*) ;;
    *) cp "$plugin" "$work/no-wayland/" ;;  # a link would lead back into the hidden folder
    esac
done
without_wayland_plugin() {
    unshare -rm sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
        "$work/no-wayland" "$qt_platforms" "$@"
}

DISPLAY=$x_display without_wayland_plugin "$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
DISPLAY=$x_display wait_window "$title" 10 "$app_pid" >/dev/null ||
    fail "without the Wayland plugin the window did not open on the X display"
echo "no Wayland plugin, X display: the window opens on X11"
stop_program

status=0
without_wayland_plugin "$work/app/mockexam" >"$work/out" 2>"$work/err" || status=$?
echo "no Wayland plugin, no X display: status $status: $(cat "$work/err")"
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "stderr is not exactly one line: $(cat "$work/err")"
grep -q '^mockexam: .*qt6-wayland' "$work/err" || fail "the line does not name qt6-wayland"
echo "ok"
