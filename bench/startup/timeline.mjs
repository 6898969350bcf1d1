// Where the first load's time goes inside the page, on a fresh book and on the large
// book: the page's own Navigation, Paint and User Timing entries of the load the program
// makes when it starts (nothing reloaded), read once the dashboard shows its figures.
// The marks are the page's own: "start-up-script" (app/start-up.ts runs), "database-open"
// and "dashboard-figures" (the dashboard rendered with both of its reads). Times are milliseconds after the navigation began; medians of RUNS starts
// (after one discarded warm-up each, which also creates the large book's read indexes).
// The program runs under WebDriver here (WEBSHELL_AUTOMATION=true), so the absolute
// times differ a little from bench/startup/run.sh; the order and the gaps are the point.
// Usage (under X): node bench/startup/timeline.mjs [RUNS [PROGRAM...]]   (BUILD_DIR as for the tests)
//   several programs (say, builds before and after a change) take turns; TIMELINE_ALL=1
//   also prints every start's row.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { createTestEnvironment, startApp, waitUntil } from "../../tests/e2e/lib/index.mjs";

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const BUILD = path.resolve(REPO, process.env.BUILD_DIR ?? "build");
const RUNS = Number(process.argv[2] ?? process.env.TIMELINE_RUNS ?? 5);
// Further arguments: programs to compare, side by side (default: VANTREL_BIN or the build's).
const BINARIES = process.argv.length > 3 ? process.argv.slice(3).map((b) => path.resolve(b)) : [process.env.VANTREL_BIN ?? path.join(BUILD, "vantrel")];

// In the page, once the dashboard's figures are there: one row of named times.
const READ_TIMELINE = `
  const marks = performance.getEntriesByType("mark").concat(performance.getEntriesByType("measure"));
  const figures = marks.find((m) => m.name === "dashboard-figures");
  if (!figures) return null;
  const nav = performance.getEntriesByType("navigation")[0];
  const paints = Object.fromEntries(performance.getEntriesByType("paint").map((p) => [p.name, p.startTime]));
  const mark = (name) => marks.find((m) => m.name === name)?.startTime ?? null;
  // Loads from the program's own scheme leave no Resource Timing entries to read.
  const row = [
    ["page's HTML received", nav.responseEnd],
    ["start-up script runs", mark("start-up-script")],
    ["DOM content loaded (modules evaluated)", nav.domContentLoadedEventEnd],
    ["database open", mark("database-open")],
    ["first contentful paint", paints["first-contentful-paint"] ?? null],
    ["dashboard figures rendered", figures.startTime],
    ["load event", nav.loadEventEnd || null],
  ];
  return row;`;

const median = (values) => {
  const sorted = values.filter((v) => v !== null && v !== undefined).sort((a, b) => a - b);
  if (!sorted.length) return null;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function oneStart(binary, environment) {
  const app = await startApp({ binary, environment, waitForRoot: true });
  try {
    return await waitUntil(() => app.executeScript(READ_TIMELINE), { timeout: 30000, message: "the dashboard's figures" });
  } finally {
    await app.stop({ keepFiles: true });
  }
}

// One desktop per program and book, each started once to warm up; then the starts
// take turns, so that a change in the machine's load falls on all of them alike.
const setups = [];
for (const binary of BINARIES) {
  for (const [book, largeBook] of [["fresh book", false], ["100,000 invoices", true]]) {
    const environment = await createTestEnvironment();
    if (largeBook) execFileSync(path.join(BUILD, "bench", "make_large_book"), [environment.dataHome], { stdio: ["ignore", "ignore", "inherit"] });
    const label = BINARIES.length > 1 ? `${path.relative(REPO, binary)}, ${book}` : book;
    setups.push({ binary, environment, label, rows: [] });
  }
}
try {
  for (const setup of setups) await oneStart(setup.binary, setup.environment);
  for (let run = 0; run < RUNS; run++) for (const setup of setups) setup.rows.push(await oneStart(setup.binary, setup.environment));
} finally {
  for (const setup of setups) fs.rmSync(setup.environment.root, { recursive: true, force: true });
}

console.log(`== inside the page: ms after navigation start (median of ${RUNS} starts each)`);
const names = setups[0].rows[0].map(([name]) => name);
const head = ["", ...setups.map((s) => s.label)];
const lines = names.map((name) => [name, ...setups.map((s) => {
  const value = median(s.rows.map((row) => Object.fromEntries(row)[name]));
  return value === null ? "—" : value.toFixed(1);
})]);
const widths = head.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
for (const cells of [head, ...lines]) console.log(cells.map((c, i) => (i ? c.padStart(widths[i]) : c.padEnd(widths[i]))).join("   "));
if (process.env.TIMELINE_ALL) {
  for (const s of setups) for (const row of s.rows) console.log(`${s.label}: ${row.map(([n, v]) => `${n} ${v === null ? "—" : v.toFixed(0)}`).join(", ")}`);
}
