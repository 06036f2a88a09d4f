#!/usr/bin/env bash
# test.sh -- sets up what is missing, builds, and runs every test: once plainly (with the
# end-to-end runs under Xvfb), once more with AddressSanitizer and UndefinedBehaviorSanitizer
# (the real game's start-up and play runs under Xvfb included), then, when clang is there, a
# minute of every fuzz target
set -euo pipefail
cd "$(dirname "$0")"
bash tools/packages.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
(cd build-asan && ctest --output-on-failure -j"$jobs")

# A minute of every fuzz target in fuzz/, all at once, when clang is there: it is no package of
# the project, so a machine without it skips the runs. Longer runs: see the README.
if command -v clang++ >/dev/null 2>&1; then
  CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON >/dev/null
  cmake --build build-fuzz -j"$jobs"
  bash fuzz/run.sh build-fuzz 60
else
  echo "clang++ is not installed: the fuzz runs are skipped"
fi
