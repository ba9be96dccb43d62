#!/usr/bin/env bash
# Renders the icons in packaging/icons (mockexam.svg, the exam; mockexam-editor.svg, the bank
# editor) into the PNG sizes the desktop's icon theme uses (rsvg-convert, Debian package
# librsvg2-bin). Run by hand after changing an SVG; the PNGs are committed so that building
# needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for icon in mockexam mockexam-editor; do
    for size in 16 22 24 32 48 64 128 256; do
        rsvg-convert -w "$size" -h "$size" "$icon.svg" -o "$icon-$size.png"
    done
done
