#!/usr/bin/env bash
# Builds the program and every test with address and undefined-behaviour checks into
# build-asan/ and runs each test program whole, in its own order and shuffled with the
# given seeds (default: the three of run_whole.sh): run_sanitizers.sh [SEED ...].
# Not part of CI (the checked build takes several times as long). Any report of ASan,
# UBSan or LeakSanitizer fails its run; leaks inside Qt's and the system's own
# libraries are suppressed (lsan.supp), our own are not. ZV_WHOLE_PROGRAMS and
# ZV_WHOLE_JOBS pick and pace the programs as for run_whole.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/tests/run_programs_whole.sh"
build="${ZV_ASAN_BUILD:-$root/build-asan}"
san="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
cmake --build "$build" -j"${ZV_ASAN_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ZV_WHOLE_TIMEOUT="${ZV_WHOLE_TIMEOUT:-5400}"
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=("${ZV_DEFAULT_SEEDS[@]}")
zv_run_programs_whole "$build" "${seeds[@]}"
