#!/usr/bin/env bash
# Rewrites the README's module map from the tier table and the modules' declared dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRAZEL_SANITIZE=ON >/dev/null
cmake -DSOURCE_DIR="$PWD" -DMANIFEST="$build/trazel_modules.cmake" -DUPDATE=ON -P cmake/CheckStructure.cmake
