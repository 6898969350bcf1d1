#!/usr/bin/env bash
# Installs what the build and the tests need, and nothing when it is all there.
# Debian packages through apt, front-end packages through npm (from the lock file).
set -euo pipefail
cd "$(dirname "$0")/.."

# Two builds started together must not install at the same time.
exec 9>"${TMPDIR:-/tmp}/vantrel-setup.lock"
flock 9

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libssl-dev libbrotli-dev nlohmann-json3-dev libgtest-dev
  sqlite3
  nodejs npm
  xvfb xauth xdotool webkit2gtk-driver imagemagick poppler-utils dbus-x11
  xsettingsd
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# nodejs/npm may come from elsewhere on a developer machine: a working node is enough.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm: reinstall only when the lock file changed since the last install.
for dir in web tests/e2e; do
  stamp=$dir/node_modules/.vantrel-lock-stamp
  if [[ ! -f "$stamp" ]] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "setup: installing npm packages in $dir"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$stamp"
  fi
done
