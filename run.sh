#!/usr/bin/env bash
# Installs what is missing, builds the programs in release mode and runs the workstation.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAZEL_TESTS=OFF -DTRAZEL_BENCH=OFF >/dev/null
cmake --build build/release --target trazel32 trazel_catalogue trazel_help
exec build/release/bin/trazel32 "$@"
