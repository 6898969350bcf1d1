#!/usr/bin/env bash
# make fresh-check: the README's two commands on a machine that has nothing yet. Builds a
# bare Debian 12 root with debootstrap, gives it what this machine has to reach its registries
# (apt sources, npm configuration, certificate authorities, name server), clones the committed
# HEAD of this checkout into it and runs `make build`, then the test command, there, inside a
# private mount namespace. Prints each stage's time and the test counts; fails when any stage
# failed; the root is removed however the check ends.
#   VANTREL_FRESH_CACHE=DIR   downloads kept between runs: debootstrap's .debs, apt's archives
#                             and lists, npm's cache (default /var/cache/vantrel-fresh-check)
#   VANTREL_FRESH_TESTS=full  the whole `make test` (default); "quick": `make test` without the
#                             fuzzing run and with a few end-to-end files (VANTREL_FRESH_E2E_FILES)
#   VANTREL_FRESH_WORK=DIR    where the root is made (default /var/tmp)
set -Eeuo pipefail
cd "$(dirname "$0")/.."
REPO=$PWD
CACHE=${VANTREL_FRESH_CACHE:-/var/cache/vantrel-fresh-check}
TESTS=${VANTREL_FRESH_TESTS:-full}
SUITE=bookworm
QUICK_E2E_FILES=${VANTREL_FRESH_E2E_FILES:-tests/e2e/shell.test.mjs tests/e2e/frame.test.mjs tests/e2e/documents.test.mjs}

say() { echo "fresh-check: $*"; }
die() { say "FAILED: $*" >&2; exit 1; }
# A command that fails in a stage says which it was.
trap 'echo "fresh-check: \`$BASH_COMMAND\` failed with exit status $? (line $LINENO)" >&2' ERR

((EUID == 0)) || die "it needs root (debootstrap, chroot, mounts): run it as root or with sudo"
for tool in debootstrap unshare chroot git; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/setup.sh fresh-check installs debootstrap)"
done
case "$TESTS" in
  full) test_env=() ;;
  quick) test_env=(FUZZ_SECONDS=0 "VANTREL_E2E_FILES=$QUICK_E2E_FILES") ;;
  *) die "VANTREL_FRESH_TESTS is full or quick, not $TESTS" ;;
esac

mkdir -p "$CACHE"/{debootstrap,apt-archives/partial,apt-lists/partial,npm}
# One check at a time on a cache.
exec 8>"$CACHE/.lock"
flock -n 8 || { say "waiting for another fresh check on $CACHE"; flock 8; }

commit=$(git rev-parse --short HEAD)
[[ -z "$(git status --porcelain --untracked-files=no)" ]] || say "note: uncommitted changes are not part of the check"
WORK=$(mktemp -d "${VANTREL_FRESH_WORK:-/var/tmp}/vantrel-fresh-check.XXXXXX")
ROOT=$WORK/root
LOG=$CACHE/last-run.log
: >"$LOG"

# ---- the end, however it comes ------------------------------------------------------
stage_lines=()
print_summary() {
  local line
  echo
  say "commit $commit, tests: $TESTS"
  for line in "${stage_lines[@]}"; do echo "  $line"; done
  # The suites' own closing lines (set-up test, ctest, vitest, layers, e2e).
  grep -E '^(setup test|vitest|layers|e2e): |tests passed, .* failed out of' "$LOG" | sed 's/^/  /' || true
  say "the whole output: $LOG"
}
# Runs to its end whatever it meets: a process that ended before its kill, a command that
# fails here, is no failure of the check, whose own status is the one it exits with.
cleanup() {
  local status=$? pid waited mounts
  trap - EXIT INT TERM HUP ERR
  set +eEu +o pipefail
  # An interrupted stage ends first (its own process group), then whatever still runs in the root.
  if [[ -n ${STAGE_PID:-} ]] && kill -0 "$STAGE_PID" 2>/dev/null; then
    kill -TERM -- "-$STAGE_PID" 2>/dev/null || true
    for waited in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$STAGE_PID" 2>/dev/null || break; sleep 0.5; done
    kill -KILL -- "-$STAGE_PID" 2>/dev/null || true
  fi
  for pid in /proc/[0-9]*; do
    [[ "$(readlink "$pid/root" 2>/dev/null)" == "$ROOT" ]] && kill -KILL "${pid#/proc/}" 2>/dev/null
  done
  # The mounts live in namespaces of their own and are gone with them; never remove through one.
  mapfile -t mounts < <(awk -v r="$ROOT/" 'index($5, r) == 1 {print $5}' /proc/self/mountinfo | sort -r)
  ((${#mounts[@]} == 0)) || umount -l "${mounts[@]}" 2>/dev/null || true
  if grep -qF " $ROOT/" /proc/self/mountinfo; then
    say "left $WORK in place: something is still mounted in it" >&2
  else
    rm -rf "$WORK"
  fi
  print_summary
  if ((status == 0)); then say "passed"; else say "FAILED (exit status $status)"; fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# stage NAME COMMAND...: runs a stage, its output into the log (and to the terminal), timed.
# In the background, in a process group of its own (job control), so that a signal to this
# script is handled at once and ends the whole stage.
set -m
stage() {
  local name=$1 start=$SECONDS status=0
  shift
  say "== $name"
  echo "== $name" >>"$LOG"
  "$@" > >(tee -a "$LOG") 2>&1 </dev/null &
  STAGE_PID=$!
  wait "$STAGE_PID" || status=$?
  STAGE_PID=
  stage_lines+=("$(printf '%-48s %4d s%s' "$name" $((SECONDS - start)) "$( ((status == 0)) || echo "  FAILED ($status)")")")
  ((status == 0)) || die "$name failed with exit status $status (see $LOG)"
}

# ---- the bare root ------------------------------------------------------------------
# The machine's own Debian mirror, so that the root reaches what this machine reaches.
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[[ -n "$mirror" ]] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}

make_root() {
  # debootstrap mounts /proc and /sys in the root: in a namespace of its own, they never outlive it.
  unshare -m --propagation private debootstrap --cache-dir="$CACHE/debootstrap" --include=make,git,ca-certificates "$SUITE" "$ROOT" "$mirror"
}

configure_root() {
  cp /etc/resolv.conf /etc/hosts "$ROOT/etc/"
  rm -f "$ROOT/etc/apt/sources.list" "$ROOT"/etc/apt/sources.list.d/*
  [[ -f /etc/apt/sources.list ]] && cp /etc/apt/sources.list "$ROOT/etc/apt/"
  cp /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources "$ROOT/etc/apt/sources.list.d/" 2>/dev/null || true
  # A proxy apt is told to use here, there too.
  { grep -lis 'proxy' /etc/apt/apt.conf.d/* || true; } | xargs -r cp -t "$ROOT/etc/apt/apt.conf.d/"
  [[ -f /etc/npmrc ]] && cp /etc/npmrc "$ROOT/etc/"
  # The certificate authorities added to this machine (an intercepting proxy's, a company's).
  if compgen -G "/usr/local/share/ca-certificates/*" >/dev/null; then
    cp -r /usr/local/share/ca-certificates/. "$ROOT/usr/local/share/ca-certificates/"
    chroot "$ROOT" update-ca-certificates >/dev/null
  fi
  git clone -q --no-hardlinks "$REPO" "$ROOT/root/vantrel"
  say "cloned $commit into the root"
}

# in_root COMMAND: runs a shell command in /root/vantrel of the root, in a private mount
# namespace with /proc, /sys, /dev, a fresh /dev/shm and the download caches mounted.
in_root() {
  local variables=(HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI=true
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt "${test_env[@]}")
  local name
  # Proxies and npm settings of this machine's environment, as a user's shell would have them.
  for name in $(compgen -e); do
    [[ $name =~ ^(https?_proxy|HTTPS?_PROXY|no_proxy|NO_PROXY|npm_config_.*)$ ]] && variables+=("$name=${!name}")
  done
  unshare -m --propagation private bash -c '
    set -e
    root=$1 cache=$2
    shift 2
    for m in proc sys dev dev/pts; do mount --bind "/$m" "$root/$m"; done
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
    mount --bind "$cache/apt-lists" "$root/var/lib/apt/lists"
    mkdir -p "$root/root/.npm" && mount --bind "$cache/npm" "$root/root/.npm"
    exec chroot "$root" env -i "$@"' in-root "$ROOT" "$CACHE" "${variables[@]}" bash -c "cd /root/vantrel && $1"
}

test_command="make test"
stage "debootstrap $SUITE ($mirror)" make_root
stage "give it this machine's registries" configure_root
stage "make build (inside)" in_root "make build"
stage "$test_command, $TESTS (inside)" in_root "$test_command"
