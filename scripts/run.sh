#!/usr/bin/env bash
# Installs what is needed, builds mockexam with the sample bank beside it, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DMOCKEXAM_TESTS=OFF -DMOCKEXAM_BENCH=OFF
exe=build/app/mockexam
if [ ! -x "$exe" ]; then
    echo "Built what there is so far; the mockexam window is not part of this build yet."
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found. To run mockexam on a virtual screen instead:"
    echo "    xvfb-run -s '-screen 0 1280x1024x24' $PWD/$exe"
    echo "or set DISPLAY to an X server and run this command again."
    exit 1
fi
exec "$exe"
