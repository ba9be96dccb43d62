#!/usr/bin/env bash
# Installs what is needed, builds everything (the fuzz targets with clang in build-fuzz/)
# and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMOCKEXAM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$jobs"
bash scripts/build.sh -DMOCKEXAM_TESTS=ON -DMOCKEXAM_BENCH=ON -DMOCKEXAM_FUZZ_BUILD_DIR="$PWD/build-fuzz"
cd build
ctest --output-on-failure -j"$jobs" --timeout 900
