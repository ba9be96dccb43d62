#!/usr/bin/env bash
# Installs what building and running need, builds mockexam with the sample bank beside it
# (a bank already there is kept), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Looked at before the build, which takes a while; the build still runs without a display,
# so that the program is ready for a virtual screen.
display=yes
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    display=
fi
bash scripts/install-deps.sh
bash scripts/build.sh -DMOCKEXAM_TESTS=OFF -DMOCKEXAM_BENCH=OFF
exe=build/app/mockexam
if [ -z "$display" ]; then
    echo "No display: built $exe; run it on a virtual screen (Debian package xvfb) with: xvfb-run -s '-screen 0 1280x1024x24' $PWD/$exe" >&2
    exit 1
fi
exec "$exe"
