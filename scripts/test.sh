#!/usr/bin/env bash
# Every test suite: set-up against stand-ins, native (CTest), front end (Vitest, against
# the real SQL plugin through the test host), the front end's layer rule, a short fuzzing
# run, end to end (the real window, each test on an X server of its own, via WebKitWebDriver).
# Runs them all and fails when any failed.
#   FUZZ_SECONDS=N        how long the fuzzer runs (default 60; 0 leaves it out)
#   VANTREL_E2E_FILES=... the end-to-end files to run (default every tests/e2e/*.test.mjs)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
status=0

echo "== set-up against stand-ins (tests/setup/setup_test.sh)"
# Only what failed, then the count.
bash tests/setup/setup_test.sh | grep -v '^ok '
[[ ${PIPESTATUS[0]} -eq 0 ]] || status=1

echo "== native tests (ctest)"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" || status=1

echo "== front-end tests (vitest)"
vitest_report=$(mktemp)
(cd web && VANTREL_SQL_HOST="$PWD/../$BUILD_DIR/tests/host/sql_host" \
  npx vitest run --reporter=default --reporter=json --outputFile.json="$vitest_report") || status=1
# A plain closing line with the counts, from the JSON report.
node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  console.log(`vitest: ${r.numPassedTests} passed, ${r.numFailedTests} failed, ${r.numPendingTests} skipped`);' \
  "$vitest_report" 2>/dev/null || echo "vitest: no report"
rm -f "$vitest_report"

echo "== front-end layer rule (dependency-cruiser, web/.dependency-cruiser.cjs)"
layers_report=$(mktemp)
(cd web && npx depcruise --config .dependency-cruiser.cjs --output-type json --output-to "$layers_report" .) || status=1
# Each broken rule on a line of its own, then a plain closing line with the counts.
node -e 'const { summary: s } = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  for (const v of s.violations) console.log(`  ${v.rule.name}: ${v.from} -> ${v.to}` +
    (v.cycle ? ` (ring: ${v.cycle.map((step) => step.name ?? step).join(" -> ")})` : ""));
  console.log(`layers: ${s.totalCruised} modules, ${s.totalDependenciesCruised} imports, ${s.error} broken`);
  process.exit(s.error ? 1 : 0);' "$layers_report" 2>/dev/null || { status=1; [[ -s $layers_report ]] || echo "layers: no report"; }
rm -f "$layers_report"

if [[ ${FUZZ_SECONDS:-60} != 0 ]]; then
  echo "== fuzzing the bridge and SQL plugin (libFuzzer, ASan + UBSan, ${FUZZ_SECONDS:-60} s)"
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" 2>&1 | tail -n 8
  [[ ${PIPESTATUS[0]} -eq 0 ]] || status=1
fi

echo "== end-to-end tests (real window)"
export GSETTINGS_BACKEND=memory
# The files themselves: given a folder, some Node versions look for a module there and find no test.
read -r -a e2e_files <<<"${VANTREL_E2E_FILES:-$(echo tests/e2e/*.test.mjs)}"
e2e_found=()
for file in "${e2e_files[@]}"; do [[ -f $file ]] && e2e_found+=("$file"); done
if ((${#e2e_found[@]} == 0 || ${#e2e_found[@]} != ${#e2e_files[@]})); then
  echo "e2e: FAILED, test files missing: ${e2e_files[*]}"
  status=1
else
  e2e_tap=$(mktemp)
  # Each test starts an X server of its own (tests/e2e/lib/processes.mjs): no display needed here.
  VANTREL_BIN="$PWD/$BUILD_DIR/vantrel" \
    node --test --test-concurrency=1 --test-reporter=tap "${e2e_found[@]}" | tee "$e2e_tap"
  [[ ${PIPESTATUS[0]} -eq 0 ]] || status=1
  read -r e2e_passed e2e_failed e2e_skipped < <(awk '/^# pass /{p=$3} /^# fail /{f=$3} /^# skipped /{s=$3}
    END{print p+0, f+0, s+0}' "$e2e_tap")
  echo "e2e: $e2e_passed passed, $e2e_failed failed, $e2e_skipped skipped (${#e2e_found[@]} files)"
  if ((e2e_passed + e2e_failed == 0)); then
    echo "e2e: FAILED, the runner reported no test in ${e2e_found[*]}"
    status=1
  fi
  rm -f "$e2e_tap"
fi

exit $status
