#!/usr/bin/env bash
# Installs what is missing, builds and runs every test twice: in the normal
# build (build/) and in the AddressSanitizer + UndefinedBehaviorSanitizer
# build (build-asan/), where any sanitizer report fails the test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFACETRA_ASAN=ON
cmake --build build-asan -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600)

# Leaks inside Qt's own libraries are listed in the suppressions file; ours are not.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
(cd build-asan && ctest --output-on-failure -j"$(nproc)" --timeout 1200)
