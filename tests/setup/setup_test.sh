#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query, apt-get, node and npm, first on a PATH
# that holds nothing else of the system's: which packages it asks apt-get for, when it
# fetches its own Node, whether it checks what it fetched, where it takes its lock, and what
# it says when something fails. One case a machine state. Then the end of
# scripts/fresh-check.sh, against stand-ins for debootstrap, unshare, chroot, mount and git:
#   tests/setup/setup_test.sh            (VANTREL_SETUP_SCRIPTS=DIR tries another scripts/ folder)
set -uo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
SCRIPTS=${VANTREL_SETUP_SCRIPTS:-$REPO/scripts}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-setup-test.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# The package lists as the script names them, so that the cases follow it.
package_list() { bash -c "$(sed -n "/^$1=(/,/)/p" "$SCRIPTS/setup.sh"); echo \"\${$1[*]}\""; }
BUILD=$(package_list BUILD_PACKAGES)
TEST=$(package_list TEST_PACKAGES)
PINNED_NODE=$(sed -n 's/^PINNED_NODE_VERSION=//p' "$SCRIPTS/lib/node-toolchain.sh")
PINNED_NPM=$(sed -n 's/^PINNED_NPM_VERSION=//p' "$SCRIPTS/lib/node-toolchain.sh")
case "$(uname -m)" in x86_64) ARCH=x64 ;; aarch64) ARCH=arm64 ;; *) ARCH=$(uname -m) ;; esac

# The system tools set-up may use, and nothing else from /usr/bin (where the real node is).
TOOLS=$WORK/tools
mkdir -p "$TOOLS"
for tool in bash sh env flock cmp cp mv rm mkdir mktemp tar gzip uname grep awk sed cat chmod \
  dirname basename printf head tail ls touch true false sort id tr cut wc stat sha512sum basenc base64; do
  ln -s "$(command -v "$tool")" "$TOOLS/$tool"
done

# ---- stand-ins, reading and writing the machine state in $STATE -----------------------
STANDINS=$WORK/standins
mkdir -p "$STANDINS"
cat >"$STANDINS/dpkg-query" <<'SH'
#!/bin/bash
# dpkg-query -W -f=FORMAT NAME...: the lines of $STATE/dpkg ("name want status") in FORMAT;
# exits 1 after naming each package dpkg does not know, like the real one.
format='${Package}\t${Version}\n' names=() status=0
for arg; do
  case $arg in -W | --show) ;; -f=* | --showformat=*) format=${arg#*=} ;; *) names+=("$arg") ;; esac
done
for name in "${names[@]}"; do
  read -r _ want state < <(grep -m1 "^$name " "$STATE/dpkg") || { echo "dpkg-query: no packages found matching $name" >&2; status=1; continue; }
  line=${format//'${Package}'/$name}
  line=${line//'${db:Status-Want}'/$want}
  line=${line//'${db:Status-Status}'/$state}
  line=${line//'${db:Status-Abbrev}'/${want:0:1}${state:0:1}}
  line=${line//'${Status}'/$want ok $state}
  printf '%b' "$line"
done
exit $status
SH
cat >"$STANDINS/apt-get" <<'SH'
#!/bin/bash
# Records each call in $STATE/apt.log; "install" marks the packages installed (nodejs and
# npm bring a Node 18 and its npm), or fails like a broken mirror when $STATE/apt-fails exists,
# or only records the call and succeeds when $STATE/apt-records-only exists.
echo "$*" >>"$STATE/apt.log"
[[ $1 == install ]] || exit 0
packages=()
for arg in "${@:2}"; do [[ $arg == -* ]] || packages+=("$arg"); done
[[ -e $STATE/apt-records-only ]] && exit 0
if [[ -e $STATE/apt-fails ]]; then
  echo "E: Unable to locate package ${packages[-1]}" >&2
  exit 100
fi
for p in "${packages[@]}"; do
  sed -i "/^$p /d" "$STATE/dpkg"
  echo "$p install installed" >>"$STATE/dpkg"
  case $p in
    nodejs) echo 18.19.0 >"$STATE/node-version"; cp "$STATE/lib/node" "$STATE/system-bin/node" ;;
    npm) cp "$STATE/lib/npm" "$STATE/system-bin/npm" ;;
  esac
done
SH
cat >"$STANDINS/sudo" <<'SH'
#!/bin/sh
exec "$@"
SH
mkdir -p "$WORK/lib"
# The system's node: the version in $STATE/node-version.
cat >"$WORK/lib/node" <<'SH'
#!/bin/bash
[[ ${1:-} == --version ]] && { echo "v$(cat "$STATE/node-version")"; exit 0; }
exit 0
SH
# npm: pack copies the tarballs of the registry, $REGISTRY, or the one a case altered in
# $STATE/registry; ci makes node_modules. Each call is one line of $STATE/npm.log, which says
# whose npm it was.
cat >"$WORK/lib/npm" <<'SH'
#!/bin/bash
echo "${NPM_OF:-system} $*" >>"$STATE/npm.log"
case $1 in
  pack)
    [[ -e $STATE/registry-down ]] && { echo "npm error code ECONNREFUSED" >&2; exit 1; }
    dest=. wanted=()
    while (($#)); do
      case $1 in --pack-destination) dest=$2; shift ;; pack | --*) ;; *) wanted+=("$1") ;; esac
      shift
    done
    for package in "${wanted[@]}"; do
      tarball=${package%@*}-${package##*@}.tgz
      served=$STATE/registry/$tarball
      [[ -e $served ]] || served=$REGISTRY/$tarball
      [[ -e $served ]] || { echo "npm error 404 No match found for $package" >&2; exit 1; }
      cp "$served" "$dest/$tarball"
    done ;;
  ci) mkdir -p node_modules ;;
  config) [[ $* == "config get globalconfig" ]] && echo "$STATE/npmrc" ;;
esac
SH
chmod +x "$STANDINS"/* "$WORK"/lib/*

# The registry: the pinned node (a stand-in that says its version and runs npm-cli.js as the
# stand-in npm) and npm. tarball DIR NAME-VERSION.tgz PATH CONTENT [PATH CONTENT]...: the
# package/PATH files, executable, in DIR/NAME-VERSION.tgz.
REGISTRY=$WORK/registry
tarball() {
  local dir=$1 name=$2 tree
  tree=$(mktemp -d)
  shift 2
  while (($#)); do
    mkdir -p "$(dirname "$tree/package/$1")"
    printf '%s' "$2" >"$tree/package/$1"
    chmod +x "$tree/package/$1"
    shift 2
  done
  mkdir -p "$dir"
  tar -czf "$dir/$name" -C "$tree" package
  rm -rf "$tree"
}
NODE_TARBALL=node-linux-$ARCH-$PINNED_NODE.tgz NPM_TARBALL=npm-$PINNED_NPM.tgz
NODE_STANDIN='#!/bin/bash
[[ $1 == --version ]] && { echo v'$PINNED_NODE'; exit 0; }
[[ $1 == *npm-cli.js ]] && { shift; NPM_OF=fetched exec "$STATE/lib/npm" "$@"; }
'
tarball "$REGISTRY" "$NODE_TARBALL" bin/node "$NODE_STANDIN"
tarball "$REGISTRY" "$NPM_TARBALL" bin/npm-cli.js '' bin/npx-cli.js ''
# The registry's own hashes of its tarballs (its dist.integrity), as set-up's file keeps them.
REGISTRY_INTEGRITY=$(for t in "$REGISTRY"/*.tgz; do echo "$(basename "$t") sha512-$(openssl dgst -sha512 -binary "$t" | base64 -w0)"; done)

# ---- one case: a machine state, set-up run on it --------------------------------------
failures=0
check() { # check DESCRIPTION COMMAND...
  local description=$1
  shift
  if "$@"; then
    echo "ok - $CASE: $description"
  else
    echo "not ok - $CASE: $description"
    echo "#   output of set-up:"; sed 's/^/#     /' "$STATE/out"
    failures=$((failures + 1))
  fi
}

# new_machine NAME: a checkout of the scripts and lock files, an empty dpkg, no node, no
# runtime folder; the hashes set-up checks the fetched Node against are the stand-in registry's.
new_machine() {
  CASE=$1
  STATE=$WORK/cases/$CASE
  RUNTIME_DIR=
  mkdir -p "$STATE/system-bin" "$STATE/tmp" "$STATE/repo/scripts" "$STATE/repo/web" "$STATE/repo/tests/e2e"
  cp -r "$SCRIPTS/setup.sh" "$SCRIPTS/lib" "$STATE/repo/scripts/"
  echo "$REGISTRY_INTEGRITY" >"$STATE/repo/scripts/lib/node-toolchain.integrity"
  cp "$REPO/web/package-lock.json" "$STATE/repo/web/"
  cp "$REPO/tests/e2e/package-lock.json" "$STATE/repo/tests/e2e/"
  ln -s "$WORK/lib" "$STATE/lib"
  : >"$STATE/dpkg"; : >"$STATE/apt.log"; : >"$STATE/npm.log"; : >"$STATE/out"
  echo "registry=https://npm.mirror.example/" >"$STATE/npmrc"   # the system npm's global settings
}
mark() { # mark WANT STATUS PACKAGE...
  local want=$1 status=$2 p
  shift 2
  for p; do sed -i "/^$p /d" "$STATE/dpkg"; echo "$p $want $status" >>"$STATE/dpkg"; done
}
with_node() { # with_node VERSION: a system node and npm
  echo "$1" >"$STATE/node-version"
  cp "$WORK/lib/node" "$WORK/lib/npm" "$STATE/system-bin/"
}
# setup STEP: runs it; its output (both streams) is appended to $STATE/out, its status in $status.
setup() {
  echo "== setup.sh $1" >>"$STATE/out"
  STATE=$STATE REGISTRY=$REGISTRY TMPDIR=$STATE/tmp XDG_RUNTIME_DIR=$RUNTIME_DIR PATH="$STATE/system-bin:$STANDINS:$TOOLS" \
    "$TOOLS/bash" "$STATE/repo/scripts/setup.sh" "$1" >>"$STATE/out" 2>&1 </dev/null
  status=$?
}

# What apt-get was asked to install, one call a line, the names sorted.
installs() { sed -n 's/^install //p' "$STATE/apt.log" | tr ' ' '\n' | grep -v '^-' | sort | tr '\n' ' '; }
sorted() { tr ' ' '\n' <<<"$*" | grep . | sort | tr '\n' ' '; }
equals() { [[ "$1" == "$2" ]] || { echo "#   expected: $2"; echo "#   got:      $1"; return 1; }; }
no_apt_calls() { [[ ! -s $STATE/apt.log ]]; }
fetches() { grep -c "^system pack .*node-linux-$ARCH@$PINNED_NODE npm@$PINNED_NPM" "$STATE/npm.log"; }
fetched_node_runs() { [[ "$("$STATE/repo/.tools/node/bin/node" --version 2>/dev/null)" == "v$PINNED_NODE" ]]; }
ci_count() { grep -c " ci " "$STATE/npm.log"; }
output_says() { grep -qF -- "$1" "$STATE/out"; }
all_installed() { mark install installed $BUILD $TEST; }

new_machine nothing-installed
setup build; check "build step succeeds" equals "$status" 0
setup test; check "test step succeeds" equals "$status" 0
check "apt-get installs every package, Debian's nodejs and npm among them" \
  equals "$(installs)" "$(sorted $BUILD nodejs npm $TEST)"
check "the pinned Node is fetched once" equals "$(fetches)" 1
check "the fetched Node is in .tools/node" fetched_node_runs
check "npm ci runs with the fetched npm in web and tests/e2e" equals "$(grep -c '^fetched ci ' "$STATE/npm.log")" 2

new_machine everything-installed
all_installed; with_node 20.19.2
setup build; check "build step succeeds" equals "$status" 0
setup test; check "test step succeeds" equals "$status" 0
check "apt-get is not called" no_apt_calls
check "no Node is fetched" equals "$(fetches)" 0
check "npm ci runs once in web and once in tests/e2e" equals "$(ci_count)" 2
setup build; setup test
check "a second run installs nothing" equals "$(ci_count) $(wc -l <"$STATE/apt.log")" "2 0"

new_machine removed-with-config-files-left
all_installed; with_node 22.12.0
mark deinstall config-files libgtest-dev nlohmann-json3-dev   # apt-get remove
mark install half-installed cmake                              # an install that broke off
mark unknown not-installed xsettingsd                          # purged
mark install half-configured xauth
setup build; check "build step succeeds" equals "$status" 0
setup test; check "test step succeeds" equals "$status" 0
check "apt-get installs exactly the removed and half installed ones" \
  equals "$(installs)" "$(sorted cmake libgtest-dev nlohmann-json3-dev xauth xsettingsd)"
check "no Node is fetched" equals "$(fetches)" 0

new_machine no-node
all_installed
setup build; check "build step succeeds" equals "$status" 0
setup test; check "test step succeeds" equals "$status" 0
check "apt-get installs Debian's nodejs and npm only, to fetch with" equals "$(installs)" "$(sorted nodejs npm)"
check "the pinned Node is fetched once" equals "$(fetches)" 1
check "the fetched Node is in .tools/node" fetched_node_runs

new_machine node-18
all_installed; with_node 18.19.0
setup build; check "build step succeeds" equals "$status" 0
setup test; check "test step succeeds" equals "$status" 0
check "apt-get is not called" no_apt_calls
check "the pinned Node is fetched once" equals "$(fetches)" 1
check "the fetched npm has the system npm's global settings" cmp -s "$STATE/npmrc" "$STATE/repo/.tools/node/etc/npmrc"
check "npm ci runs with the fetched npm" equals "$(grep -c '^fetched ci ' "$STATE/npm.log") $(grep -c '^system ci ' "$STATE/npm.log")" "2 0"

# Which versions of the system's Node are kept (the front-end build wants ^20.19 or >= 22.12).
for version in 20.18.1:1 20.19.0:0 21.7.3:1 22.11.0:1 22.12.0:0 24.1.0:0; do
  new_machine "node-${version%:*}"
  all_installed; with_node "${version%:*}"
  setup build; check "build step succeeds" equals "$status" 0
  check "the pinned Node is fetched ${version#*:} times" equals "$(fetches)" "${version#*:}"
done

new_machine failing-apt-get
with_node 20.19.2
touch "$STATE/apt-fails"
setup build
check "build step fails" test "$status" -ne 0
check "the message names apt-get install and its exit status" output_says "apt-get install -y -qq --no-install-recommends"
check "the message gives the exit status" output_says "exit status 100"
check "the message names the packages" output_says "installing $BUILD"
check "nothing after the failure runs" equals "$(ci_count)" 0

# apt-get succeeds but dpkg lists nothing more (a stand-in that only records): set-up names
# each such package and goes on; apt-get's exit status is what decides.
new_machine apt-installs-elsewhere
with_node 20.19.2
touch "$STATE/apt-records-only"
setup build
check "build step succeeds" equals "$status" 0
check "apt-get is asked for every build package" equals "$(installs)" "$(sorted $BUILD)"
check "each package dpkg does not list is named" output_says "dpkg does not list libgtk-3-dev as installed"
check "npm ci still runs in web" equals "$(ci_count)" 1

new_machine registry-unreachable
all_installed; with_node 18.19.0
touch "$STATE/registry-down"
setup build
check "build step fails" test "$status" -ne 0
check "the message names npm pack, the packages and its exit status" \
  output_says "npm pack --silent --pack-destination"
check "the message names the Node package fetched" output_says "node-linux-$ARCH@$PINNED_NODE npm@$PINNED_NPM\` failed with exit status 1"
check "nothing is left half in .tools/node" test ! -e "$STATE/repo/.tools/node"

# A fetched tarball that is not the one the checkout's hashes name is neither unpacked nor
# run: the node or the npm tarball served altered (by the registry or a mirror between), or a
# pin whose tarball has no hash yet.
TAMPERED_NODE='#!/bin/bash
touch "$STATE/tampered-node-ran"
'${NODE_STANDIN#*$'\n'}
for altered in node npm unlisted; do
  new_machine "fetched-$altered-tarball-not-the-pinned-one"
  all_installed; with_node 18.19.0
  case $altered in
    node) tarball "$STATE/registry" "$NODE_TARBALL" bin/node "$TAMPERED_NODE"
      message="$NODE_TARBALL from the registry is not the one scripts/lib/node-toolchain.integrity names" ;;
    npm) tarball "$STATE/registry" "$NPM_TARBALL" bin/npm-cli.js 'process.exit(0)' bin/npx-cli.js ''
      message="$NPM_TARBALL from the registry is not the one scripts/lib/node-toolchain.integrity names" ;;
    unlisted) sed -i "/^$NODE_TARBALL /d" "$STATE/repo/scripts/lib/node-toolchain.integrity"
      message="scripts/lib/node-toolchain.integrity has no hash for $NODE_TARBALL" ;;
  esac
  setup build
  check "build step fails" test "$status" -ne 0
  check "the message names the tarball" output_says "setup: $message"
  check "nothing is unpacked into .tools/node" test ! -e "$STATE/repo/.tools/node"
  check "the fetched node never ran" test ! -e "$STATE/tampered-node-ran"
  check "npm ci does not run" equals "$(ci_count)" 0
done
CASE=checkout
check "the checkout keeps a hash for each pinned tarball this machine fetches" \
  equals "$(grep -cE "^($NODE_TARBALL|$NPM_TARBALL) sha512-[A-Za-z0-9+/]{86}==\$" "$SCRIPTS/lib/node-toolchain.integrity")" 2

new_machine dpkg-broken
with_node 20.19.2
cat >"$STATE/system-bin/dpkg-query" <<'SH'
#!/bin/sh
echo "dpkg-query: error: parsing file '/var/lib/dpkg/status' near line 7" >&2
exit 2
SH
chmod +x "$STATE/system-bin/dpkg-query"
setup build
check "build step fails when dpkg's database cannot be read" test "$status" -ne 0
check "the message names dpkg-query and its exit status" output_says "dpkg-query -W"
check "apt-get is not called" no_apt_calls

# ---- where set-up takes its lock, whatever others left at the names it might use ---------
# Each row: what was there before set-up, whether set-up goes on, which folder then holds the
# lock. Another user's file or folder takes root to make (chown): without root those rows are
# skipped.
SHARED_LOCK=tmp/vantrel-setup.lock OWN_DIR=tmp/vantrel-setup-$EUID
plant() {
  case $1 in
    another-users-file-at-the-shared-name)
      PLANTED=$STATE/$SHARED_LOCK; echo precious >"$PLANTED"; chown 65534 "$PLANTED" ;;
    link-at-the-shared-name) ln -s ../victim "$STATE/$SHARED_LOCK" ;;
    link-in-the-own-folder) mkdir -m 700 "$STATE/$OWN_DIR"; ln -s ../../victim "$STATE/$OWN_DIR/vantrel-setup.lock" ;;
    own-folder-name-taken) mkdir -m 777 "$STATE/$OWN_DIR"; chown 65534 "$STATE/$OWN_DIR" ;;
    runtime-folder) mkdir -m 700 "$STATE/run"; RUNTIME_DIR=$STATE/run ;;
    another-users-runtime-folder) mkdir -m 700 "$STATE/run"; chown 65534 "$STATE/run"; RUNTIME_DIR=$STATE/run ;;
  esac
}
# What was planted, or a link points at, holds "precious" in $PLANTED.
planted_untouched() { [[ "$(cat "$PLANTED")" == precious ]]; }
for row in "another-users-file-at-the-shared-name goes-on $OWN_DIR" "link-at-the-shared-name goes-on $OWN_DIR" \
  "link-in-the-own-folder stops -" "own-folder-name-taken goes-on repo/.tools" \
  "runtime-folder goes-on run" "another-users-runtime-folder goes-on $OWN_DIR"; do
  read -r name outcome lock_dir <<<"$row"
  if ((EUID != 0)) && [[ $name == another-* || $name == *-taken ]]; then echo "ok - lock-$name # skip: needs root"; continue; fi
  new_machine "lock-$name"
  all_installed; with_node 20.19.2
  PLANTED=$STATE/victim
  echo precious >"$PLANTED"
  plant "$name"
  setup build
  check "nothing planted is written to or followed" planted_untouched
  if [[ $outcome == stops ]]; then
    check "build step fails" test "$status" -ne 0
    check "the message names the link" output_says "$STATE/$OWN_DIR/vantrel-setup.lock is a symbolic link"
    continue
  fi
  check "build step succeeds" equals "$status" 0
  check "the lock is a file in $lock_dir" test -f "$STATE/$lock_dir/vantrel-setup.lock" -a ! -L "$STATE/$lock_dir/vantrel-setup.lock"
  [[ $lock_dir != "$OWN_DIR" ]] || check "its folder is this user's alone" equals "$(stat -c '%u %a' "$STATE/$OWN_DIR")" "$EUID 700"
  [[ $name != own-folder-name-taken ]] || check "nothing is made in the other's folder" test -z "$(ls -A "$STATE/$OWN_DIR")"
done

# ---- the end of scripts/fresh-check.sh, however its stages and the root's processes ended --
# Its tools are stand-ins: debootstrap makes the folders, unshare and mount only run what
# follows, git makes the clone's folder, chroot answers the build and the test command (the
# test command fails with status 2 when $STATE/tests-fail exists). readlink says that two
# processes of this test run in the root: one goes on until the clean-up kills it, the other
# ends just before the clean-up's kill reaches it.
FRESH_STANDINS=$WORK/fresh-standins
mkdir -p "$FRESH_STANDINS"
cat >"$FRESH_STANDINS/debootstrap" <<'SH'
#!/bin/bash
root=${@: -2:1}
mkdir -p "$root"/etc/apt/{sources.list.d,apt.conf.d} "$root"/usr/local/share/ca-certificates "$root"/{proc,sys,dev/pts,dev/shm,root}
SH
cat >"$FRESH_STANDINS/unshare" <<'SH'
#!/bin/bash
while [[ $1 == -* ]]; do [[ $1 == --propagation ]] && shift; shift; done
exec "$@"
SH
printf '#!/bin/sh\nexit 0\n' >"$FRESH_STANDINS/mount"
cat >"$FRESH_STANDINS/git" <<'SH'
#!/bin/bash
case $1 in
  rev-parse) echo 0123abc ;;
  clone) mkdir -p "${@: -1}" ;;
esac
SH
cat >"$FRESH_STANDINS/chroot" <<'SH'
#!/bin/bash
case ${@: -1} in
  *"make build") echo "built" ;;
  *"make test")
    [[ -e $STATE/tests-fail ]] && { echo "e2e: 2 passed, 1 failed"; exit 2; }
    echo "100% tests passed, 0 tests failed out of 9"; echo "e2e: 3 passed, 0 failed" ;;
esac
SH
cat >"$FRESH_STANDINS/readlink" <<'SH'
#!/bin/sh
# Asked about each process of the machine: the shell itself, kept light.
pid=${1#/proc/} pid=${pid%/root}
read -r running <"$STATE/running.pid"
read -r ending <"$STATE/ending.pid"
case $pid in
  "$running") ;;
  "$ending") kill "$pid"; while [ -e "/proc/$pid" ]; do sleep 0.01; done ;;   # until its parent reaped it
  *) echo /; exit 0 ;;
esac
echo "$STATE"/work/vantrel-fresh-check.*/root
SH
chmod +x "$FRESH_STANDINS"/*

# in_the_root FILE: a process of this test, its pid in FILE, whose parent reaps it at its end.
in_the_root() {
  (sleep 1000 & echo $! >"$1.part"; mv "$1.part" "$1"; wait) 2>/dev/null &
  until [[ -e $1 ]]; do sleep 0.01; done
}
ended() { # ended PID: gone, or dead and not yet reaped
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
  [[ -z $state || $state == [ZX] ]]
}
fresh_check_ran_to_its_end() {
  check "the work folder is removed" test -z "$(ls -A "$STATE/work")"
  check "the process still running in the root is killed" ended "$(cat "$STATE/running.pid")"
  check "the summary names each stage" equals "$(grep -cE '^  (debootstrap|give it|make build|make test)' "$STATE/out")" 4
  check "the summary gives the test counts" output_says "  e2e: "
}
if ((EUID != 0)); then
  echo "ok - fresh-check # skip: needs root"
else
  for outcome in passes tests-fail; do
    new_machine "fresh-check-$outcome"
    mkdir -p "$STATE/work"
    [[ $outcome == passes ]] || touch "$STATE/tests-fail"
    in_the_root "$STATE/running.pid"
    in_the_root "$STATE/ending.pid"
    cp "$SCRIPTS/fresh-check.sh" "$STATE/repo/scripts/"
    STATE=$STATE VANTREL_FRESH_CACHE=$STATE/cache VANTREL_FRESH_WORK=$STATE/work VANTREL_FRESH_TESTS=quick \
      PATH="$FRESH_STANDINS:$PATH" bash "$STATE/repo/scripts/fresh-check.sh" >"$STATE/out" 2>&1 </dev/null
    status=$?
    fresh_check_ran_to_its_end
    if [[ $outcome == passes ]]; then
      check "it exits 0" equals "$status" 0
      check "it says it passed" output_says "fresh-check: passed"
      failure_named=
    else
      check "it exits non-zero" test "$status" -ne 0
      failure_named="fresh-check: FAILED: make test, quick (inside) failed with exit status 2"
    fi
    # Nothing of the clean-up after it: a stage's own commands may be named before.
    check "the last command named as failing is ${failure_named:-none}" \
      equals "$(grep 'failed with exit status' "$STATE/out" | tail -n 1 | sed 's/ (see .*//')" "$failure_named"
    kill "$(cat "$STATE/running.pid")" 2>/dev/null
  done
fi

echo "setup test: $failures failed"
((failures == 0))
