#!/usr/bin/env bash
# Installs what a step needs, and nothing when it is all there:
#   scripts/setup.sh build        what building and running need (`make build`, `make run`)
#   scripts/setup.sh test         what the tests need on top (`make test`)
#   scripts/setup.sh fresh-check  what `make fresh-check` needs (debootstrap)
# Debian packages through apt, a Node that can run the build (see lib/node-toolchain.sh),
# front-end packages through npm from the lock files.
# Whatever fails, the last lines say which command it was, its exit status and what for.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
step=${1:-build}

# fail MESSAGE: the one way set-up gives up, on standard error. Its own exit status tells
# the trap below that the reason has been given already (also from a subshell).
GAVE_REASON=3
fail() {
  echo "setup: $*" >&2
  exit $GAVE_REASON
}
# Anything that fails without its own message still says what it was.
trap 'status=$?; ((status == GAVE_REASON)) || echo "setup ($step): \`$BASH_COMMAND\` failed with exit status $status (scripts/setup.sh line $LINENO)" >&2' ERR

# run_or_fail WHAT COMMAND...: runs the command; when it fails, names it, its status and WHAT.
run_or_fail() {
  local what=$1 status=0
  shift
  "$@" || status=$?
  ((status == 0)) || fail "\`$*\` failed with exit status $status ($what)"
}

# own_private_dir DIR: DIR is a folder (not a link) of this user that no one else may write to,
# so that no one else can put a file or a link at a name in it.
own_private_dir() {
  local owner mode
  [[ -d $1 && ! -L $1 ]] || return 1
  read -r owner mode < <(stat -c '%u %a' -- "$1") || return 1
  ((owner == EUID && (8#$mode & 8#022) == 0))
}

# lock_dir: where this user's set-up lock lives. Its runtime folder when it has one; else a
# folder of its own in the temporary one, made with mode 700; else, when someone else took
# that name, the checkout's .tools (only as shared as the scripts that run from it).
lock_dir() {
  local dir
  if [[ -n ${XDG_RUNTIME_DIR:-} ]] && own_private_dir "$XDG_RUNTIME_DIR"; then
    echo "$XDG_RUNTIME_DIR"
    return
  fi
  dir=${TMPDIR:-/tmp}/vantrel-setup-$EUID
  [[ -e $dir || -L $dir ]] || mkdir -m 700 -- "$dir" 2>/dev/null || true
  if own_private_dir "$dir"; then
    echo "$dir"
  else
    echo "setup: note: $dir is not a folder only this user may write to; locking in .tools instead" >&2
    mkdir -p .tools
    echo .tools
  fi
}

# Two builds of this user (in any of its checkouts) started together must not install at the
# same time. The lock file is opened without truncating it, and never through a link.
SETUP_LOCK=$(lock_dir)/vantrel-setup.lock
[[ ! -L $SETUP_LOCK ]] || fail "$SETUP_LOCK is a symbolic link: not following it (remove it)"
exec 9>>"$SETUP_LOCK"
flock 9

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libssl-dev libbrotli-dev nlohmann-json3-dev libgtest-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei  # embedded in PDFs whose text the built-in fonts lack
)
TEST_PACKAGES=(
  xvfb xauth xdotool webkit2gtk-driver imagemagick poppler-utils dbus-x11 xsettingsd sqlite3
  clang-14 libclang-rt-14-dev
)
FRESH_CHECK_PACKAGES=(debootstrap)

# apt-get runs as root: directly, or through sudo for a user who may.
AS_ROOT=()
((EUID == 0)) || AS_ROOT=(sudo)

# installed_packages PACKAGE...: those of the names dpkg has fully installed and means to keep.
# Unknown to dpkg (a new machine), removed with only their configuration files left
# (deinstall / config-files), half installed or half configured: all of these are missing.
installed_packages() {
  local out errors status=0
  errors=$(mktemp)
  out=$(dpkg-query -W -f='${Package} ${db:Status-Want} ${db:Status-Status}\n' "$@" 2>"$errors") || status=$?
  # 1: some names are unknown to dpkg, which only means those are not installed.
  if ((status > 1)); then
    cat "$errors" >&2
    rm -f "$errors"
    fail "\`dpkg-query -W $*\` failed with exit status $status"
  fi
  rm -f "$errors"
  awk '($2 == "install" || $2 == "hold") && $3 == "installed" {print $1}' <<<"$out"
}

# apt_install PACKAGE...: installs those not installed yet (one dpkg query for all of them).
apt_install() {
  local installed missing=() p
  installed=$(installed_packages "$@")
  for p in "$@"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}"
  if ((${#AS_ROOT[@]})) && ! command -v sudo >/dev/null; then
    fail "installing ${missing[*]} needs root: run as root, or install sudo"
  fi
  run_or_fail "reading the package lists, to install ${missing[*]}" "${AS_ROOT[@]}" apt-get update -qq
  run_or_fail "installing ${missing[*]}" "${AS_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # apt-get's word is taken: its exit status says whether the install worked. A package dpkg
  # still does not list as installed is named, so that a later failure of the build that
  # needs it has its cause on the screen, but set-up goes on (a package manager that installs
  # elsewhere, or a stand-in, is not refused).
  installed=$(installed_packages "${missing[@]}")
  for p in "${missing[@]}"; do
    grep -qxF "$p" <<<"$installed" || echo "setup: warning: apt-get install ended but dpkg does not list $p as installed (dpkg-query -W $p)" >&2
  done
}

# npm_install DIR: `npm ci` only when the lock file changed since the last install.
npm_install() {
  local dir=$1 stamp=$1/node_modules/.vantrel-lock-stamp
  if [[ ! -f "$stamp" ]] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "setup: installing npm packages in $dir"
    (cd "$dir" && run_or_fail "the packages of $dir/package-lock.json" npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$stamp"
  fi
}

# shellcheck source=lib/node-toolchain.sh
source scripts/lib/node-toolchain.sh

case "$step" in
  build)
    apt_install "${BUILD_PACKAGES[@]}"
    ensure_node
    npm_install web
    ;;
  test)
    apt_install "${TEST_PACKAGES[@]}"
    ensure_node
    npm_install tests/e2e
    ;;
  fresh-check)
    apt_install "${FRESH_CHECK_PACKAGES[@]}"
    ;;
  *) echo "usage: scripts/setup.sh build|test|fresh-check" >&2; exit 2 ;;
esac
