#!/usr/bin/env bash
# Builds the benchmarks and runs them on the bundled samples/.
ZV_BUILD="${ZV_BUILD:-$(cd "$(dirname "$0")" && pwd)/build-bench}"
source "$(dirname "$0")/tools/common.sh"
zv_install_missing
zv_build -DZV_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release
export QT_QPA_PLATFORM=offscreen ZV_SAMPLES="$ZV_ROOT/samples"
for b in "$ZV_BUILD"/bench/zv_bench_*; do
  [ -f "$b" ] && [ -x "$b" ] && "$b" "$@"
done
