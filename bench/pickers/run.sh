#!/usr/bin/env bash
# The invoice form's Customer and product pickers on a small and a large book, in the
# real window (see pickers.mjs).
# Usage: bench/pickers/run.sh [--sessions N] [--rounds N]     (BUILD_DIR defaults to build;
#   COMPARE_WITH=<another vantrel>[:<another>...] measures those builds too, in the same turns)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

[[ -x "$BUILD_DIR/vantrel" ]] || { echo "pickers bench: $BUILD_DIR/vantrel is missing (make build)" >&2; exit 1; }
[[ -d tests/e2e/node_modules/selenium-webdriver ]] || { echo "pickers bench: tests/e2e/node_modules is missing (make setup)" >&2; exit 1; }

export GSETTINGS_BACKEND=memory
BUILD_DIR="$BUILD_DIR" exec node bench/pickers/pickers.mjs "$@"
