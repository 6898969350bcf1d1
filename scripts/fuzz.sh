#!/usr/bin/env bash
# Runs the dispatch fuzz target (libFuzzer, ASan + UBSan) for a bounded time from the
# seed corpus in tests/fuzz/corpus:  scripts/fuzz.sh [seconds, default 300]
# Builds it first in its own folder with clang. New inputs it finds stay in the
# work folder, never in the tree; a crash leaves its input in build-fuzz/ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-300}
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
SANITIZERS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"

# The databases the target makes go into a folder of this run alone, removed however it ends.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-fuzz-run.XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT

cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVANTREL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$SANITIZERS" -DCMAKE_CXX_FLAGS="$SANITIZERS" >/dev/null
cmake --build "$FUZZ_DIR" --target dispatch_fuzz -j "$(nproc)"

work="$FUZZ_DIR/corpus"
mkdir -p "$work"
# Leaks are reported by the sanitizer at exit.
TMPDIR="$run_tmp" \
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$FUZZ_DIR/dispatch_fuzz" -max_total_time="$SECONDS_TO_RUN" -timeout=30 -rss_limit_mb=4096 \
  -max_len=4096 -artifact_prefix="$FUZZ_DIR/" -print_final_stats=1 "$work" tests/fuzz/corpus
