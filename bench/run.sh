#!/usr/bin/env bash
# Every benchmark, one after the other; each prints its own timings.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

echo "== SQL queries on a large book (plugin vs raw SQLite)"
"$BUILD_DIR/bench/sql_query_bench"

# A front-end read bench: the page's own repositories through the real SQL plugin.
read_bench() {
  echo "== $2 on a large book (plugin vs raw SQLite)"
  (cd web && BUILD_DIR="$BUILD_DIR" VANTREL_SQL_HOST="$PWD/../$BUILD_DIR/tests/host/sql_host" \
    npx vitest bench --run --dir "../bench/$1")
}
read_bench invoices "invoice list and detail reads, customer list, CSV export (also of 250,000 invoices)"
read_bench lists "quote and product lists"
read_bench dashboard "dashboard figures and recent invoices"

echo "== start-up (vantrel beside a bare WebKitGTK window)"
BUILD_DIR="$BUILD_DIR" bash bench/startup/run.sh

echo "== the PDF render alone in Node, 5 to 1,500 lines (as shipped beside without the pagination changes)"
node bench/documents/pdf-profile.mjs 15 --browser

echo "== PDF saving in the real window, 1 to 1,500 lines (render, write, the wait after the dialog, the page's answer meanwhile; 5 MB through the bridge)"
if [[ -z "${DISPLAY:-}" ]]; then
  VANTREL_BIN="$PWD/$BUILD_DIR/vantrel" xvfb-run -a -s "-screen 0 1600x1000x24" node bench/documents/pdf-bench.mjs
else
  VANTREL_BIN="$PWD/$BUILD_DIR/vantrel" node bench/documents/pdf-bench.mjs
fi

echo "== long invoices in the real window (5 to 1,000 lines: the form, detail and preview opened, a key typed into a line)"
if [[ -z "${DISPLAY:-}" ]]; then
  GSETTINGS_BACKEND=memory BUILD_DIR="$BUILD_DIR" xvfb-run -a -s "-screen 0 1600x1000x24" node bench/documents/long-documents.mjs --rounds 2
else
  GSETTINGS_BACKEND=memory BUILD_DIR="$BUILD_DIR" node bench/documents/long-documents.mjs --rounds 2
fi

echo "== the invoice form's pickers in the real window (100 contacts and products beside 10,000 and 5,000)"
BUILD_DIR="$BUILD_DIR" bash bench/pickers/run.sh

echo "== scrolling (frame intervals with accelerated compositing on and off)"
BUILD_DIR="$BUILD_DIR" bash bench/scroll/run.sh

echo "== memory (vantrel's processes beside a bare WebKitGTK window)"
BUILD_DIR="$BUILD_DIR" bash bench/memory/run.sh ${MEMORY_BENCH_ARGS:---large-book}
