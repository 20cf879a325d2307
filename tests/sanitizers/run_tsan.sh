#!/usr/bin/env bash
# Builds the program and its tests with the thread sanitizer into build-tsan/ and runs,
# each as one process, the test programs (or their tests) that start worker threads: the
# module-marking worker of every study pane, and the tests that hand our objects to a
# thread of their own. run_tsan.sh [SEED ...] also runs them shuffled with those seeds.
# Not part of CI. Any data race or lock-order report fails its run. Qt is not built with
# the sanitizer, so reports wholly inside Qt are suppressed (tsan.supp); ours never are.
# ZV_WHOLE_PROGRAMS overrides the list below ("program" or "program=gtest-filter").
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/tests/run_programs_whole.sh"
build="${ZV_TSAN_BUILD:-$root/build-tsan}"
san="-fsanitize=thread -fno-omit-frame-pointer"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
export TSAN_OPTIONS="suppressions=$here/tsan.supp:second_deadlock_stack=1:halt_on_error=0:print_suppressions=0"
export ZV_WHOLE_TIMEOUT="${ZV_WHOLE_TIMEOUT:-5400}"
# Every study pane (and so every main window) owns a marking worker, and the main window
# loads the spelling dictionaries on a thread of their own: the study pane and shell
# programs run whole. Elsewhere only the tests that start a thread themselves (the mailbox
# that brings the workers' results to the GUI thread among them), the searches, the module
# installation and the update check (Qt's network threads).
programs=(
  zv_tests_studypane
  zv_tests_shell
  zv_tests_search
  "zv_tests_tools=InstallModules.*"
  "zv_tests_core=Fold.*:MessageBox.*:SqliteTest.*:CrashReports.*"
  "zv_tests_modules=ModuleLifetime.*"
  "zv_tests_platform=RvPlainText.*:ThreadMailbox.*"
)
export ZV_WHOLE_PROGRAMS="${ZV_WHOLE_PROGRAMS:-${programs[*]}}"
# Only the programs that run here are built: a thread-sanitizer build is slow.
targets=()
for entry in $ZV_WHOLE_PROGRAMS; do targets+=("${entry%%=*}"); done
cmake --build "$build" -j"${ZV_TSAN_JOBS:-$(nproc)}" --target "${targets[@]}"
zv_run_programs_whole "$build" "$@"
