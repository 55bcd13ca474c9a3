#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, runs every test.
# With --quick (for a local loop) it leaves out the suites over real files, the runs of the peers'
# programs and the desktop session; CI runs everything. CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL set how many compiles and tests run at once.
set -euo pipefail
cd "$(dirname "$0")"
quick=()
if [ "${1:-}" = "--quick" ]; then
  quick=(--label-exclude '^full$')
  shift
fi
tools/install-deps.sh
# The compiler cache keys on paths relative to this tree, so a checkout in another folder (as CI
# makes) reuses what an earlier one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRAZEL_SANITIZE=ON >/dev/null
cmake --build build/asan
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build/asan --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "${quick[@]}" "$@"
