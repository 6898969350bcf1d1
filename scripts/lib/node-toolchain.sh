# Sourced by scripts/setup.sh (whose fail and run_or_fail say what went wrong). Makes sure the
# `node` first on the PATH can run the locked front-end build (Vite and its plugins want Node
# ^20.19 or >= 22.12). When the system's Node is missing or older, a pinned Node and npm are
# unpacked from their npm-registry packages into .tools/node of this checkout; the Makefile
# puts .tools/node/bin first on the PATH for every step. The system's own Node is never replaced.
# Each fetched tarball is unpacked only when it matches its hash in node-toolchain.integrity.

NODE_TOOLS_DIR="$PWD/.tools/node"
PINNED_NODE_VERSION=22.24.0
PINNED_NPM_VERSION=10.9.11
NODE_INTEGRITY_FILE=scripts/lib/node-toolchain.integrity

# node_version_ok VERSION (as `node --version` prints it: v20.19.2)
node_version_ok() {
  local v=${1#v} major minor
  IFS=. read -r major minor _ <<<"$v"
  [[ "$major" =~ ^[0-9]+$ && "$minor" =~ ^[0-9]+$ ]] || return 1
  ((major == 20 && minor >= 19)) || ((major == 22 && minor >= 12)) || ((major >= 23))
}

current_node_ok() {
  command -v node >/dev/null && command -v npm >/dev/null && node_version_ok "$(node --version 2>/dev/null)"
}

node_package_arch() {
  case "$(uname -m)" in
    x86_64) echo x64 ;;
    aarch64) echo arm64 ;;
    # The registry's node-linux packages for other processors stop before Node 20.19.
    *) fail "no Node package for the processor $(uname -m): install Node ^20.19 or >= 22.12 first" ;;
  esac
}

# check_integrity TARBALL: stops set-up unless the tarball's sha512 is the one its line in
# NODE_INTEGRITY_FILE gives (the registry's `dist.integrity` form: sha512-BASE64).
check_integrity() {
  local tarball=$1 name expected actual
  name=$(basename "$tarball")
  expected=$(awk -v name="$name" '$1 == name {print $2; exit}' "$NODE_INTEGRITY_FILE")
  [[ -n "$expected" ]] || fail "$NODE_INTEGRITY_FILE has no hash for $name: not unpacking it"
  actual=sha512-$(sha512sum "$tarball" | cut -c1-128 | tr a-f A-F | basenc --base16 -d | base64 -w0)
  [[ "$actual" == "$expected" ]] \
    || fail "$name from the registry is not the one $NODE_INTEGRITY_FILE names (its hash is $actual, not $expected): not unpacking it"
}

# Fetches the pinned Node and npm as registry tarballs (no install scripts run) with whatever
# npm the system has, and unpacks them into a fresh folder that replaces .tools/node at the end,
# so an interrupted fetch never leaves half a toolchain on the PATH.
install_project_node() {
  local arch work
  arch=$(node_package_arch)
  work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-node.XXXXXX")
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" RETURN
  echo "setup: fetching Node $PINNED_NODE_VERSION and npm $PINNED_NPM_VERSION into .tools/node"
  (cd "$work" && run_or_fail "fetching the pinned Node from the npm registry that \`npm config get registry\` names" \
    npm pack --silent --pack-destination "$work" "node-linux-$arch@$PINNED_NODE_VERSION" "npm@$PINNED_NPM_VERSION" >/dev/null)
  check_integrity "$work/node-linux-$arch-$PINNED_NODE_VERSION.tgz"
  check_integrity "$work/npm-$PINNED_NPM_VERSION.tgz"
  mkdir -p "$work/tree/bin" "$work/tree/npm"
  tar -xzf "$work/node-linux-$arch-$PINNED_NODE_VERSION.tgz" -C "$work" package/bin/node
  mv "$work/package/bin/node" "$work/tree/bin/node"
  tar -xzf "$work/npm-$PINNED_NPM_VERSION.tgz" -C "$work/tree/npm" --strip-components=1
  local tool
  for tool in npm npx; do
    printf '#!/bin/sh\nexec "%s/bin/node" "%s/npm/bin/%s-cli.js" "$@"\n' \
      "$NODE_TOOLS_DIR" "$NODE_TOOLS_DIR" "$tool" >"$work/tree/bin/$tool"
    chmod +x "$work/tree/bin/$tool"
  done
  # The npm that fetched it was set up for this machine's registry (Debian's reads /etc/npmrc);
  # the fetched one reads its global settings from its own etc/npmrc: the same file there.
  local settings
  settings=$(npm config get globalconfig 2>/dev/null || true)
  if [[ -f "$settings" ]]; then
    mkdir -p "$work/tree/etc"
    cp "$settings" "$work/tree/etc/npmrc"
  fi
  # The wrappers name the final folder; check the binary itself before moving it there.
  node_version_ok "$("$work/tree/bin/node" --version 2>/dev/null)" \
    || fail "the fetched Node does not run here (\`$work/tree/bin/node --version\`)"
  mkdir -p "$(dirname "$NODE_TOOLS_DIR")"
  rm -rf "$NODE_TOOLS_DIR"
  mv "$work/tree" "$NODE_TOOLS_DIR"
}

ensure_node() {
  export PATH="$NODE_TOOLS_DIR/bin:$PATH"
  hash -r
  current_node_ok && return 0
  if ! command -v npm >/dev/null; then
    # Only to fetch the pinned toolchain: Debian's own Node and npm.
    apt_install nodejs npm
    hash -r
  fi
  install_project_node
  hash -r
  current_node_ok || fail "no usable Node (need ^20.19 or >= 22.12; found $(node --version 2>/dev/null || echo none))"
}
