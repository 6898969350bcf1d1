#!/usr/bin/env bash
# Every test suite: native (CTest), front end (Vitest, against the real SQL plugin
# through the test host), the front end's layer rule, a short fuzzing run, end to end
# (the real window under Xvfb via WebKitWebDriver). Runs them all and fails when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
status=0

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

echo "== fuzzing the bridge and SQL plugin (libFuzzer, ASan + UBSan, ${FUZZ_SECONDS:-60} s)"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" 2>&1 | tail -n 8
[[ ${PIPESTATUS[0]} -eq 0 ]] || status=1

echo "== end-to-end tests (real window)"
export GSETTINGS_BACKEND=memory
e2e_tap=$(mktemp)
VANTREL_BIN="$PWD/$BUILD_DIR/vantrel" xvfb-run -a -s "-screen 0 1600x1000x24" \
  node --test --test-concurrency=1 --test-reporter=tap tests/e2e/ | tee "$e2e_tap"
[[ ${PIPESTATUS[0]} -eq 0 ]] || status=1
awk '/^# pass /{p=$3} /^# fail /{f=$3} /^# skipped /{s=$3} END{printf "e2e: %d passed, %d failed, %d skipped\n", p, f, s}' "$e2e_tap"
rm -f "$e2e_tap"

exit $status
