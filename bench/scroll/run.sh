#!/usr/bin/env bash
# Frame intervals while scrolling the invoice list of the large book and a 100-line
# invoice form, with accelerated compositing on and off (see scroll.mjs).
# Usage: bench/scroll/run.sh [--rounds N]     (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

for f in "$BUILD_DIR/vantrel" "$BUILD_DIR/bench/make_large_book"; do
  [[ -x "$f" ]] || { echo "scroll bench: $f is missing (make build)" >&2; exit 1; }
done
[[ -d tests/e2e/node_modules/selenium-webdriver ]] || { echo "scroll bench: tests/e2e/node_modules is missing (make setup)" >&2; exit 1; }

export GSETTINGS_BACKEND=memory
BUILD_DIR="$BUILD_DIR" exec node bench/scroll/scroll.mjs "$@"
