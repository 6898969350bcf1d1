// The harness's own waiting, without the program: waitUntil returns the signal or throws
// when its time is up, and a test that swallows a wait that ran out does not pass.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";

import { takeRanOutWaits, waitUntil } from "./lib/wait.mjs";

const WAIT_MODULE = pathToFileURL(path.join(import.meta.dirname, "lib", "wait.mjs")).href;

test("waitUntil returns the probe's first truthy value", async () => {
  let calls = 0;
  const value = await waitUntil(async () => (++calls === 3 ? { found: calls } : null), { interval: 1 });
  assert.deepEqual(value, { found: 3 });
});

test("waitUntil throws once its time is up, naming what it waited for, and records it", async () => {
  let seen = 0;
  await assert.rejects(
    waitUntil(() => { seen += 1; return false; }, { timeout: 30, interval: 5, message: () => `the signal (probed ${seen} times)` }),
    /^Error: the signal \(probed \d+ times\) within 30 ms$/,
  );
  // Taken here, so that this test's own check below does not count it.
  assert.equal(takeRanOutWaits().length, 1);
});

/** Runs one test file under the test runner; its outcome and its report. */
async function runTestFile(t, body) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vantrel-harness-"));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const file = path.join(dir, "probe.test.mjs");
  fs.writeFileSync(file, `import { test } from "node:test";\nimport { waitUntil } from ${JSON.stringify(WAIT_MODULE)};\n${body}\n`);
  // A runner of its own, not a part of this one's.
  const env = { ...process.env };
  delete env.NODE_TEST_CONTEXT;
  try {
    const { stdout } = await promisify(execFile)(process.execPath, ["--test", file], { env, timeout: 60000 });
    return { passed: true, report: stdout };
  } catch (error) {
    return { passed: false, report: `${error.stdout}` };
  }
}

test("a test that catches a wait which ran out, and goes on, fails", async (t) => {
  const { passed, report } = await runTestFile(t, `
test("swallows a run-out", async () => {
  try { await waitUntil(() => false, { timeout: 20, message: "the figures" }); } catch { /* goes on */ }
});`);
  assert.equal(passed, false, report);
  assert.match(report, /a wait ran out and the test went on: the figures within 20 ms/);
});

test("a wait that may run out, and a wait that is met, leave the test passing", async (t) => {
  const { passed, report } = await runTestFile(t, `
test("a program that did not end in time is killed", async () => {
  try { await waitUntil(() => false, { timeout: 20, mayRunOut: true }); } catch { /* killed instead */ }
  await waitUntil(() => true);
});`);
  assert.equal(passed, true, report);
});
