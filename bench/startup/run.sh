#!/usr/bin/env bash
# Start-up time of Vantrel beside a bare WebKitGTK window showing a static page,
# measured the same way for both in one run on one X server (see first_paint_probe.c):
# from process start to the window being mapped, and to its first frame with content.
# Runs are interleaved (bare, vantrel, bare, ...) after one discarded warm-up each.
# Usage: bench/startup/run.sh [RUNS]     (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${1:-${STARTUP_RUNS:-15}}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

probe=$BUILD_DIR/bench/startup/first_paint_probe
bare=$BUILD_DIR/bench/startup/bare_webview
vantrel=$BUILD_DIR/vantrel
for f in "$probe" "$bare" "$vantrel"; do
  [[ -x "$f" ]] || { echo "startup bench: $f is missing (make build)" >&2; exit 1; }
done

# One throw-away desktop for the whole run: after the warm-up, every Vantrel start
# opens an existing database, as on a user's machine.
home=$(mktemp -d /tmp/vantrel-bench-startup.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share" "$home/.config" "$home/.cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
  XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/runtime GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
unset WEBSHELL_AUTOMATION

measure() { # program -> "window_ms paint_ms"
  local line
  line=$("$probe" --timeout-ms 30000 "$1") || { echo "startup bench: $1 did not paint" >&2; exit 1; }
  sed -E 's/window_ms=([0-9.]+) paint_ms=([0-9.]+)/\1 \2/' <<<"$line"
}

measure "$bare" >/dev/null
measure "$vantrel" >/dev/null
: >"$home/bare.txt"
: >"$home/vantrel.txt"
for ((i = 0; i < RUNS; i++)); do
  measure "$bare" >>"$home/bare.txt"
  measure "$vantrel" >>"$home/vantrel.txt"
done

median() { # file column
  sort -n -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    if (NR % 2) printf "%.1f", v[(NR + 1) / 2]; else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bw=$(median "$home/bare.txt" 1); bp=$(median "$home/bare.txt" 2)
vw=$(median "$home/vantrel.txt" 1); vp=$(median "$home/vantrel.txt" 2)
echo "== start-up: process start -> window mapped / first frame with content (median of $RUNS runs each)"
printf '%-28s %8s ms %8s ms\n' "bare WebKitGTK, static page" "$bw" "$bp"
printf '%-28s %8s ms %8s ms\n' "vantrel" "$vw" "$vp"
awk -v v="$vp" -v b="$bp" 'BEGIN { printf "ratio vantrel / bare (first paint): %.2f\n", v / b }'
