#!/usr/bin/env bash
# Start-up time of Vantrel beside a bare WebKitGTK window showing a static page (and,
# where it is installed, GnuCash started with --nofile, a desktop bookkeeping program
# of the usual native kind), measured the same way for all in one run on one X server
# (see first_paint_probe.c): from process start to the window being mapped, to its
# first frame with content, and to the frame after which nothing changes any more
# (the dashboard with its figures). Vantrel runs on a fresh book and on the large book
# of bench/sql (100,000 invoices). Runs are interleaved after one discarded warm-up each.
# With --both-policies, Vantrel on the fresh book is also started with the other
# accelerated-compositing policy (WEBSHELL_HARDWARE_ACCELERATION), beside its own, and
# the bare window without compositing (only for the record: the goals compare with the
# bare window as WebKitGTK sets it up by default).
# Usage: bench/startup/run.sh [RUNS] [--both-policies]     (BUILD_DIR defaults to build)
#        COMPARE_WITH=path/to/other/vantrel bench/startup/run.sh [RUNS]   also measures that
#        build (say, one of the commit before a change) on both books, in the same turns.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
BOTH_POLICIES=
positional=()
for arg in "$@"; do
  if [[ $arg == --both-policies ]]; then BOTH_POLICIES=1; else positional+=("$arg"); fi
done
RUNS=${positional[0]:-${STARTUP_RUNS:-15}}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

probe=$BUILD_DIR/bench/startup/first_paint_probe
bare=$BUILD_DIR/bench/startup/bare_webview
vantrel=$BUILD_DIR/vantrel
make_book=$BUILD_DIR/bench/make_large_book
for f in "$probe" "$bare" "$vantrel" "$make_book"; do
  [[ -x "$f" ]] || { echo "startup bench: $f is missing (make build)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/vantrel-bench-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT

# One throw-away desktop per program: after the warm-up, every start opens an existing
# database (or GnuCash's settings), as on a user's machine.
desktop() { # name -> prints the HOME made for it
  local home=$work/$1
  mkdir -p "$home/.local/share" "$home/.config" "$home/.cache" "$home/runtime"
  chmod 700 "$home/runtime"
  echo "$home"
}
run_in() { # home program [args...]
  local home=$1
  shift
  HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
    XDG_RUNTIME_DIR=$home/runtime GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$probe" --timeout-ms 60000 "$@"
}
unset WEBSHELL_AUTOMATION WEBSHELL_HARDWARE_ACCELERATION

names=(bare vantrel-fresh vantrel-large)
declare -A home cmd
home[bare]=$(desktop bare); cmd[bare]=$bare
home[vantrel-fresh]=$(desktop fresh); cmd[vantrel-fresh]=$vantrel
home[vantrel-large]=$(desktop large); cmd[vantrel-large]=$vantrel
"$make_book" "${home[vantrel-large]}/.local/share" >/dev/null
if [[ -n $BOTH_POLICIES ]]; then
  names+=(bare-compositing-off vantrel-fresh-compositing-on vantrel-fresh-compositing-off)
  home[bare-compositing-off]=$(desktop bare-off)
  cmd[bare-compositing-off]="env WEBKIT_DISABLE_COMPOSITING_MODE=1 $bare"
  home[vantrel-fresh-compositing-on]=$(desktop fresh-on)
  cmd[vantrel-fresh-compositing-on]="env WEBSHELL_HARDWARE_ACCELERATION=always $vantrel"
  home[vantrel-fresh-compositing-off]=$(desktop fresh-off)
  cmd[vantrel-fresh-compositing-off]="env WEBSHELL_HARDWARE_ACCELERATION=never $vantrel"
fi
if [[ -n "${COMPARE_WITH:-}" ]]; then
  [[ -x "$COMPARE_WITH" ]] || { echo "startup bench: $COMPARE_WITH is not a program" >&2; exit 1; }
  names+=(compared-fresh compared-large)
  home[compared-fresh]=$(desktop compared-fresh); cmd[compared-fresh]=$COMPARE_WITH
  home[compared-large]=$(desktop compared-large); cmd[compared-large]=$COMPARE_WITH
  "$make_book" "${home[compared-large]}/.local/share" >/dev/null
fi
if command -v gnucash >/dev/null; then
  names+=(gnucash)
  home[gnucash]=$(desktop gnucash); cmd[gnucash]="gnucash --nofile"
fi

measure() { # name -> appends "window paint settled" to its file
  local line
  # shellcheck disable=SC2086
  line=$(run_in "${home[$1]}" ${cmd[$1]}) || { echo "startup bench: $1 did not paint" >&2; exit 1; }
  sed -E 's/window_ms=([0-9.]+) paint_ms=([0-9.]+) settled_ms=([0-9.]+)/\1 \2 \3/' <<<"$line" >>"$work/$1.txt"
}

for name in "${names[@]}"; do measure "$name"; : >"$work/$name.txt"; done
for ((i = 0; i < RUNS; i++)); do
  for name in "${names[@]}"; do measure "$name"; done
done

median() { # file column
  sort -n -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    if (NR % 2) printf "%.1f", v[(NR + 1) / 2]; else printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
least() { sort -n -k"$2","$2" "$1" | awk -v c="$2" 'NR == 1 { printf "%.1f", $c }'; }
declare -A W P S
echo "== start-up: process start -> window mapped / first frame with content / settled (median of $RUNS runs each;"
echo "   in brackets the fastest run, which the machine's other load touches least)"
for name in "${names[@]}"; do
  W[$name]=$(median "$work/$name.txt" 1); P[$name]=$(median "$work/$name.txt" 2); S[$name]=$(median "$work/$name.txt" 3)
  printf '%-32s %8s ms (%7s) %8s ms (%7s) %8s ms (%7s)\n' "$name" "${W[$name]}" "$(least "$work/$name.txt" 1)" \
    "${P[$name]}" "$(least "$work/$name.txt" 2)" "${S[$name]}" "$(least "$work/$name.txt" 3)"
done
ratio() { awk -v a="$2" -v b="$3" -v l="$1" -v g="$4" 'BEGIN { printf "%-62s %5.2f   (goal %s)\n", l, a / b, g }'; }
# The same ratio taken within each turn (the programs of one turn start within seconds of
# each other, so a change in the machine's other load falls on both), median over the
# turns: steadier than the ratio of two medians on a loaded machine.
turn_ratio() { # label name column reference-name column goal
  paste -d' ' "$work/$2.txt" "$work/$4.txt" | awk -v a="$3" -v b="$(($5 + 3))" '{ print 1000 * $a / $b }' >"$work/ratio.txt"
  printf '%-62s %5s   (goal %s)\n' "$1" "$(median "$work/ratio.txt" 1 | awk '{ printf "%.2f", $1 / 1000 }')" "$6"
}
ratio "window mapped, vantrel / bare" "${W[vantrel-fresh]}" "${W[bare]}" "<= 1.10"
ratio "dashboard settled (fresh book) / bare first paint" "${S[vantrel-fresh]}" "${P[bare]}" "<= 1.30"
ratio "dashboard settled (100,000 invoices) / bare first paint" "${S[vantrel-large]}" "${P[bare]}" "<= 1.30"
if [[ -n "${COMPARE_WITH:-}" ]]; then
  ratio "compared: dashboard settled (fresh book) / bare first paint" "${S[compared-fresh]}" "${P[bare]}" "<= 1.30"
  ratio "compared: dashboard settled (100,000 invoices) / bare first paint" "${S[compared-large]}" "${P[bare]}" "<= 1.30"
fi
echo "-- the same, as the median of each turn's own ratio:"
turn_ratio "dashboard settled (fresh book) / bare first paint" vantrel-fresh 3 bare 2 "<= 1.30"
turn_ratio "dashboard settled (100,000 invoices) / bare first paint" vantrel-large 3 bare 2 "<= 1.30"
turn_ratio "first paint (fresh book) / bare first paint" vantrel-fresh 2 bare 2 "-"
if [[ -n "${COMPARE_WITH:-}" ]]; then
  turn_ratio "compared: dashboard settled (fresh book) / bare first paint" compared-fresh 3 bare 2 "<= 1.30"
  turn_ratio "compared: dashboard settled (100,000 invoices) / bare first paint" compared-large 3 bare 2 "<= 1.30"
  turn_ratio "compared: first paint (fresh book) / bare first paint" compared-fresh 2 bare 2 "-"
fi
if [[ -n "${P[gnucash]:-}" ]]; then
  ratio "first paint, vantrel / gnucash" "${P[vantrel-fresh]}" "${P[gnucash]}" "-"
  ratio "dashboard settled (fresh book) / gnucash first paint" "${S[vantrel-fresh]}" "${P[gnucash]}" "<= 2.00"
else
  echo "(gnucash is not installed: apt-get install gnucash to measure it beside Vantrel)"
fi
