#!/usr/bin/env bash
# Builds the front end (type check + Vite) into web/dist, only when its sources, its
# configuration or its lock file changed since the last build. The inputs are hashed by
# content, so a touched or checked-out file with the same bytes costs nothing, and a removed
# file counts as a change.
set -euo pipefail
cd "$(dirname "$0")/../web"
# Beside the packages, not in dist/: everything in dist/ is embedded into the executable.
stamp=node_modules/.vantrel-dist-hash

inputs_hash() {
  find . \( -path ./node_modules -o -path ./dist \) -prune -o -type f -print0 \
    | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1
}

hash=$(inputs_hash)
if [[ -f dist/index.html && -f "$stamp" && "$(cat "$stamp")" == "$hash" ]]; then
  exit 0
fi
rm -f "$stamp"
npm run build
echo "$hash" >"$stamp"
