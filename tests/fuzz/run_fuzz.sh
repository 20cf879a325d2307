#!/usr/bin/env bash
# Fuzzes the parsers of outside input for a while: run_fuzz.sh [seconds=300] [seed] [target]
# Targets: zv_fuzz_rtf (RTF reader and writer, the default), zv_fuzz_links (internal links),
# zv_fuzz_markup (module markup converter).
# Builds into build-fuzz/ with address and undefined-behaviour checks. A failing
# input is written to fuzz-crash.rtf or fuzz-failure.rtf in the current folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${ZV_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-300}"
seed="${2:-$RANDOM}"
target="${3:-zv_fuzz_rtf}"
cmake -S "$root" -B "$build" -G Ninja -DZV_BUILD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$target" -j"$(nproc)"
corpus=()
[ "$target" = zv_fuzz_rtf ] && for f in "$root"/tests/data/rich-*; do
  [ -f "$f" ] && corpus+=("$f")
done
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
# libpng reports every damaged picture on stderr; those lines are noise here.
"$build/tests/fuzz/$target" "$seconds" "$seed" "${corpus[@]}" 2> >(grep -v "^libpng" >&2)
