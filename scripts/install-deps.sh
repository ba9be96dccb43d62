#!/usr/bin/env bash
# Installs the Debian packages mockexam needs:
#   bash scripts/install-deps.sh        what building and running need (the run command)
#   bash scripts/install-deps.sh test   that, plus what only the tests and packaging need
# Quick when everything is there already: apt is only asked for what is missing.
set -euo pipefail

run_packages=(
    cmake g++ make pkg-config
    qt6-base-dev
    # the bank editor's translations (lupdate, lrelease and their CMake functions)
    qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
    # Qt's own words in Chinese (the editor's standard buttons and dock buttons)
    qt6-translations-l10n
    # the program's check that an X display answers before Qt starts
    libxcb1-dev
    # Qt's platform plugins: X11 (only recommended by Qt) and Wayland
    qt6-qpa-plugins qt6-wayland
    libmdb3 mdbtools-dev
    fonts-noto-cjk
    libcsv-dev libcli11-dev
    gettext
    # libc's own messages (strerror) in the user's language, in the bank tool's lines
    libc-l10n
)
test_packages=(
    mdbtools
    xvfb xauth xdotool
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    # the layout check over every C++ source (the committed .clang-format), and the check of
    # ARCHITECTURE.md against the tree
    clang-format python3
    desktop-file-utils appstream lintian
    # the MIME database and GIO's view of it: the package test opens Access files as a file
    # manager would
    shared-mime-info libglib2.0-bin
    dpkg-dev fakeroot file librsvg2-bin
    # the sources from which the tests make de_DE.UTF-8 (a decimal comma) and zh_CN.UTF-8
    locales
    # sets the real program's wall clock under it, for the countdown across clock changes
    libfaketime
    # a real Wayland compositor (headless) for the program, and X11 window properties
    weston x11-utils
    # a session bus, the AT-SPI bus and Python's AT-SPI client: the screen-reader test
    dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
    # the printed papers' text, fonts, pictures and pixels; a font with no Chinese for the
    # control rendering; the processor time of a run in bench/print_papers
    poppler-utils fonts-dejavu-core time
)

case "${1:-run}" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: bash scripts/install-deps.sh [run|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
