// What the move of the page into a fresh web process takes: from the page's request (at
// the visit that completes the count, when its fresh view appears) until the fresh page has taken the window,
// beside a full load of the same page in the same process (the page drawn from nothing,
// the reference), and the own memory (Pss_Anon + Pss_Shmem of the program's processes)
// before and after, each after 20 s of rest. On a fresh book and on the large book,
// ROUNDS moves each (default 3).
//
// Usage (under X): node bench/memory/renewal.mjs [rounds]   (BUILD_DIR, default build)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { createTestEnvironment, sleep, startApp, waitUntil } from "../../tests/e2e/lib/index.mjs";
import { ownMb } from "../lib/own-memory.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const BUILD = path.resolve(here, "..", "..", process.env.BUILD_DIR || "build");
const ROUNDS = Number(process.argv[2] ?? 3);
const RENEW_AFTER_VISITS = 10; // as web/app/page-renewal.ts counts them
const ROUTES = ["/invoices", "/customers", "/settings/app", "/quotes", "/products", "/"];
const TARGET = "/invoices";

// In the page: it has drawn (and, with `marker`, it is not the page the marker was set in).
const drawn = (marker) => `return ${marker ? "window.__renewalBench === undefined && " : ""}` +
  '!!document.getElementById("root")?.childElementCount && !document.body.innerText.includes("Loading")';

async function visit(app, route) {
  await app.navigate(route);
  await app.waitForRoute(route);
  await waitUntil(() => app.executeScript(drawn(false)), { timeout: 15000, message: `${route} did not render` });
}

// Timings are read to 10 ms, finer than the harness's usual polling.
const poll = (probe, message) => waitUntil(probe, { timeout: 30000, message, interval: 10 });

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function measure(name, environment) {
  const app = await startApp({ waitForRoot: true, environment });
  const moves = [], loads = [], before = [], after = [];
  try {
    for (let round = 0; round < ROUNDS; round++) {
      // The reference: the same page loaded afresh in the same process (the count restarts).
      let started = Date.now();
      await app.goto(TARGET);
      await poll(() => app.executeScript(drawn(false)), "the page did not render");
      loads.push(Date.now() - started);
      for (let i = 1; i < RENEW_AFTER_VISITS; i++) await visit(app, ROUTES[i % ROUTES.length]);
      await sleep(20000);
      before.push(ownMb(app.pid));
      await app.executeScript("window.__renewalBench = true");
      await app.navigate(TARGET);
      // The fresh view is a second browsing context from the request until it takes over.
      let asked = null;
      await poll(async () => {
        asked ??= (await app.driver.getAllWindowHandles()).length > 1 ? Date.now() : null;
        return asked !== null && (await app.executeScript(drawn(true)));
      }, "no fresh page took the window");
      moves.push(Date.now() - asked);
      await sleep(20000);
      after.push(ownMb(app.pid));
    }
  } finally {
    await app.stop();
  }
  const fmt = (xs) => xs.map((x) => x.toFixed(1)).join(" / ");
  console.log(`  ${name}: move into a fresh process ${median(moves)} ms (${moves.join(", ")}), a full load of the page ` +
    `${median(loads)} ms (${loads.join(", ")}); own memory before ${fmt(before)} MB, after ${fmt(after)} MB`);
}

if (!process.env.DISPLAY) throw new Error("no DISPLAY: run under xvfb-run -a");
console.log(`== the page moved into a fresh web process after ${RENEW_AFTER_VISITS} visits, median of ${ROUNDS} ` +
  "(ms from the page's request until the fresh page has the window; the reference: the same page loaded afresh)");
await measure("fresh book");
const environment = await createTestEnvironment();
try {
  execFileSync(path.join(BUILD, "bench", "make_large_book"), [environment.dataHome], { stdio: ["ignore", "ignore", "inherit"] });
  await measure("large book", environment);
} finally {
  fs.rmSync(environment.root, { recursive: true, force: true });
}
process.exit(0);
