#!/usr/bin/env bash
# Installs what a step needs, and nothing when it is all there:
#   scripts/setup.sh build   what building and running need (`make build`, `make run`)
#   scripts/setup.sh test    what the tests need on top (`make test`)
# Debian packages through apt, a Node that can run the build (see lib/node-toolchain.sh),
# front-end packages through npm from the lock files.
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:-build}

# Two builds started together must not install at the same time.
exec 9>"${TMPDIR:-/tmp}/vantrel-setup.lock"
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

# apt_install PACKAGE...: installs those not installed yet (one dpkg query for all of them).
apt_install() {
  local installed missing=() p
  # dpkg-query exits 1 when it knows some of the names not at all (a new machine): those
  # are missing like the rest, so its status is not a failure here.
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null | awk '$2 == "installed" {print $1}' || true)
  for p in "$@"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# npm_install DIR: `npm ci` only when the lock file changed since the last install.
npm_install() {
  local dir=$1 stamp=$1/node_modules/.vantrel-lock-stamp
  if [[ ! -f "$stamp" ]] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "setup: installing npm packages in $dir"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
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
  *) echo "usage: scripts/setup.sh build|test" >&2; exit 2 ;;
esac
