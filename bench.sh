#!/usr/bin/env bash
# Builds the benchmarks and runs them on the bundled samples/. Every program runs, also
# after one has failed; the end names the ones that failed and the exit status is 1 then.
# Arguments go to every program (--benchmark_filter=..., --benchmark_min_time=...).
ZV_BUILD="${ZV_BUILD:-$(cd "$(dirname "$0")" && pwd)/build-bench}"
source "$(dirname "$0")/tools/common.sh"
zv_install_missing
zv_configure -DZV_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release
programs=()
for src in "$ZV_ROOT"/bench/zv_bench_*.cpp; do
  programs+=("$(basename "$src" .cpp)")
done
zv_make "${programs[@]}"
export QT_QPA_PLATFORM=offscreen ZV_SAMPLES="$ZV_ROOT/samples"
failed=()
for name in "${programs[@]}"; do
  status=0
  "$ZV_BUILD/bench/$name" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name failed (exit status $status)" >&2
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Benchmarks that failed (${#failed[@]} of ${#programs[@]}): ${failed[*]}" >&2
  exit 1
fi
echo "All ${#programs[@]} benchmark programs ran."
