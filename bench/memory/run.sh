#!/usr/bin/env bash
# Memory (PSS) of Vantrel's processes beside a bare WebKitGTK window, in one run on one
# X server: idle, after every page once, after 1,000 more page visits with a rested figure
# every 250 (see memory.mjs).
# Usage: bench/memory/run.sh [--large-book] [--visits N]     (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

for f in "$BUILD_DIR/vantrel" "$BUILD_DIR/bench/startup/bare_webview" "$BUILD_DIR/bench/make_large_book"; do
  [[ -x "$f" ]] || { echo "memory bench: $f is missing (make build)" >&2; exit 1; }
done
[[ -d tests/e2e/node_modules/selenium-webdriver ]] || { echo "memory bench: tests/e2e/node_modules is missing (make setup)" >&2; exit 1; }

export GSETTINGS_BACKEND=memory
BUILD_DIR="$BUILD_DIR" exec node bench/memory/memory.mjs "$@"
