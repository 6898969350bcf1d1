#!/usr/bin/env bash
# Every benchmark, one after the other; each prints its own timings.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

echo "== SQL queries on a large book (plugin vs raw SQLite)"
"$BUILD_DIR/bench/sql_query_bench"

echo "== invoice list and detail reads on a large book (plugin vs raw SQLite)"
(cd web && BUILD_DIR="$BUILD_DIR" VANTREL_SQL_HOST="$PWD/../$BUILD_DIR/tests/host/sql_host" \
  npx vitest bench --run --dir ../bench/invoices)

echo "== dashboard figures and recent invoices on a large book (plugin vs raw SQLite)"
(cd web && BUILD_DIR="$BUILD_DIR" VANTREL_SQL_HOST="$PWD/../$BUILD_DIR/tests/host/sql_host" \
  npx vitest bench --run --dir ../bench/dashboard)

echo "== start-up (vantrel beside a bare WebKitGTK window)"
BUILD_DIR="$BUILD_DIR" bash bench/startup/run.sh

echo "== PDF saving in the real window (render and write in the page, 5 MB through the bridge)"
if [[ -z "${DISPLAY:-}" ]]; then
  VANTREL_BIN="$PWD/$BUILD_DIR/vantrel" xvfb-run -a -s "-screen 0 1600x1000x24" node bench/documents/pdf-bench.mjs
else
  VANTREL_BIN="$PWD/$BUILD_DIR/vantrel" node bench/documents/pdf-bench.mjs
fi

echo "== scrolling (frame intervals with accelerated compositing on and off)"
BUILD_DIR="$BUILD_DIR" bash bench/scroll/run.sh

echo "== memory (vantrel's processes beside a bare WebKitGTK window)"
BUILD_DIR="$BUILD_DIR" bash bench/memory/run.sh ${MEMORY_BENCH_ARGS:---large-book}
