# Sourced by tests/run_whole.sh and the sanitizer scripts: runs each test program as ONE
# process, first in its own order, then shuffled with each given seed, so a test that leans
# on another or leaves state behind fails here even though ctest (a process per test)
# passes it. Prints one line per program and order; the output of each run is kept in
# <build>/whole-logs/.
#
#   zv_run_programs_whole BUILD_DIR [SEED ...]
#
# Which programs: ZV_WHOLE_PROGRAMS, a list of "program" or "program=gtest-filter" entries
# (default: every build/tests/zv_tests_*). ZV_WHOLE_JOBS programs run side by side (default
# 3), each run is stopped after ZV_WHOLE_TIMEOUT seconds (default 1800). Returns non-zero
# when any run fails, crashes or times out.

# The seeds a shuffled run uses when none are given: fixed, so a failure can be repeated.
ZV_DEFAULT_SEEDS=(1 29 4711)

# The environment ctest gives every test (cmake/ZvHelpers.cmake, zv_add_tests).
zv_whole_env() {
  local root="$1"
  export QT_QPA_PLATFORM=offscreen
  export ZV_SAMPLES="$root/samples"
  export ZV_TESTDATA="$root/tests/data"
}

# One run of one program; writes "<status line>" to <log>.result.
zv_whole_one() {
  local exe="$1" filter="$2" seed="$3" log="$4"
  local args=(--gtest_color=no)
  [ -n "$filter" ] && args+=("--gtest_filter=$filter")
  [ -n "$seed" ] && args+=(--gtest_shuffle "--gtest_random_seed=$seed")
  local rc=0
  # ctest runs the programs in build/tests; relative paths are the same here.
  (cd "$(dirname "$exe")" && timeout -k 10 "${ZV_WHOLE_TIMEOUT:-1800}" "$exe" "${args[@]}") >"$log" 2>&1 || rc=$?
  local passed failed last
  passed=$(grep -c '^\[       OK \]' "$log" || true)
  failed=$(grep '^\[  FAILED  \] [A-Za-z_0-9]*\.[A-Za-z_0-9/]* (' "$log" | sed 's/^\[  FAILED  \] \([^ ]*\).*/\1/' | sort -u | tr '\n' ' ' || true)
  local status sanitizer
  # A sanitizer's report names its kind on the first line; LeakSanitizer and ThreadSanitizer
  # report after (or beside) tests that pass.
  sanitizer=$(grep -o -E '(ERROR|WARNING): [A-Za-z]+Sanitizer: [a-z-]+( [a-z-]+)*|runtime error:' "$log" | sort | uniq -c | sed 's/^ *//' | tr '\n' ';' || true)
  if [ "$rc" -eq 0 ]; then
    status="ok      $passed passed"
  elif [ -n "$failed" ]; then
    status="FAILED  $passed passed; failed: $failed"
  else
    # No verdict from gtest: the process died (or hung) inside the last test it started.
    last=$(grep '^\[ RUN      \]' "$log" | tail -n 1 | sed 's/^\[ RUN      \] //')
    if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
      status="TIMEOUT $passed passed; hung in: ${last:-?}"
    else
      status="CRASHED $passed passed; exit $rc in: ${last:-?}"
    fi
  fi
  [ -n "$sanitizer" ] && status="$status; SANITIZER: $sanitizer"
  echo "$rc $status" >"$log.result"
}

# All runs of one program, one after the other.
zv_whole_program() {
  local exe="$1" filter="$2" logs="$3"
  shift 3
  local name
  name=$(basename "$exe")
  zv_whole_one "$exe" "$filter" "" "$logs/$name.own.log"
  for seed in "$@"; do
    zv_whole_one "$exe" "$filter" "$seed" "$logs/$name.seed$seed.log"
  done
}

zv_run_programs_whole() {
  local build
  build="$(cd "$1" && pwd)"
  shift
  local root logs
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  logs="$build/whole-logs"
  zv_whole_env "$root"
  rm -rf "$logs"
  mkdir -p "$logs"

  local entries=()
  if [ -n "${ZV_WHOLE_PROGRAMS:-}" ]; then
    read -r -a entries <<<"$ZV_WHOLE_PROGRAMS"
  else
    local exe
    for exe in "$build"/tests/zv_tests_*; do
      [ -f "$exe" ] && [ -x "$exe" ] && entries+=("$(basename "$exe")")
    done
  fi
  [ ${#entries[@]} -gt 0 ] || { echo "No test programs in $build/tests" >&2; return 1; }

  # Programs run side by side, each one's runs in turn.
  local jobs="${ZV_WHOLE_JOBS:-3}" entry name filter
  for entry in "${entries[@]}"; do
    name="${entry%%=*}"
    filter=""
    [ "$entry" != "$name" ] && filter="${entry#*=}"
    [ -x "$build/tests/$name" ] || { echo "$name: not built" >&2; return 1; }
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    zv_whole_program "$build/tests/$name" "$filter" "$logs" "$@" &
  done
  wait

  local failures=0 order result
  for entry in "${entries[@]}"; do
    name="${entry%%=*}"
    for order in own "$@"; do
      if [ "$order" = own ]; then
        result=$(cat "$logs/$name.own.log.result")
        order="own order"
      else
        result=$(cat "$logs/$name.seed$order.log.result")
        order="seed $order"
      fi
      [ "${result%% *}" = 0 ] || failures=$((failures + 1))
      printf '%-22s %-11s %s\n' "$name" "$order" "${result#* }"
    done
  done
  echo "Logs: $logs"
  if [ "$failures" -gt 0 ]; then
    echo "$failures run(s) failed."
    return 1
  fi
  echo "Every run passed."
}
