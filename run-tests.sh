#!/usr/bin/env bash
# Builds Rimbelo and runs every test (unit, widget and end-to-end under Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
cmake -S . -B build -G Ninja -DRIMBELO_TESTS=ON >/dev/null
cmake --build build
cd build
ctest --output-on-failure -j "$(nproc)" --no-tests=error "$@"
