#!/usr/bin/env bash
# Installs every Debian package that building, running and testing mockexam needs.
# Quick when everything is there already: apt is only asked for what is missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev
    libmdb3 mdbtools-dev mdbtools
    fonts-noto-cjk
    xvfb xauth xdotool
    libgtest-dev libgmock-dev libbenchmark-dev
    libcsv-dev libcli11-dev
    clang libclang-rt-14-dev
)
# Testing only: the sources from which the tests make a locale with a decimal comma.
packages+=(locales)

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
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
