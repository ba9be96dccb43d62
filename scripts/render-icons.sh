#!/usr/bin/env bash
# Renders packaging/icons/mockexam.svg into the PNG sizes the desktop's icon theme uses
# (rsvg-convert, Debian package librsvg2-bin). Run by hand after changing the SVG; the PNGs
# are committed so that building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" mockexam.svg -o "mockexam-$size.png"
done
