#!/usr/bin/env bash
# Fuzzes the RTF reader for a while: run_fuzz.sh [seconds=300] [seed]
# Builds into build-fuzz/ with address and undefined-behaviour checks. A failing
# input is written to fuzz-crash.rtf or fuzz-failure.rtf in the current folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${ZV_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-300}"
seed="${2:-$RANDOM}"
cmake -S "$root" -B "$build" -G Ninja -DZV_BUILD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zv_fuzz_rtf -j"$(nproc)"
corpus=()
for f in "$root"/tests/data/rich-*; do
  [ -f "$f" ] && corpus+=("$f")
done
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
# libpng reports every damaged picture on stderr; those lines are noise here.
"$build/tests/fuzz/zv_fuzz_rtf" "$seconds" "$seed" "${corpus[@]}" 2> >(grep -v "^libpng" >&2)
