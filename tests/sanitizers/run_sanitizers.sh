#!/usr/bin/env bash
# Builds the program and every test with address and undefined-behaviour checks into
# build-asan/ and runs the whole test suite there: run_sanitizers.sh [ctest arguments].
# Not part of CI (the checked build takes several times as long). Any report of ASan,
# UBSan or LeakSanitizer fails its test; leaks inside Qt's and the system's own
# libraries are suppressed (lsan.supp), our own are not.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${ZV_ASAN_BUILD:-$root/build-asan}"
san="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
cmake --build "$build" -j"${ZV_ASAN_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j"${ZV_ASAN_JOBS:-$(nproc)}" "$@"
