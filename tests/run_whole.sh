#!/usr/bin/env bash
# Builds the program and its tests (as test.sh does) and runs each test program as one
# process: in its own order, then shuffled with three fixed seeds, or with the seeds given:
#   tests/run_whole.sh [SEED ...]
# ctest starts a process per test, which hides a test that leans on another or leaves state
# behind; this catches it. ZV_WHOLE_PROGRAMS picks programs ("zv_tests_tools" or
# "zv_tests_tools=Schedule*"), ZV_WHOLE_JOBS how many run side by side, ZV_JOBS the build's
# parallelism. Exits non-zero when any run fails.
source "$(dirname "$0")/../tools/common.sh"
source "$ZV_ROOT/tests/run_programs_whole.sh"
zv_install_missing
zv_build
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=("${ZV_DEFAULT_SEEDS[@]}")
zv_run_programs_whole "$ZV_BUILD" "${seeds[@]}"
