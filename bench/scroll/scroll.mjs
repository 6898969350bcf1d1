// Smoothness of scrolling with the web view's accelerated compositing on and off, in one
// run on one X server: the frame intervals the page sees (requestAnimationFrame) while
// the program scrolls through the invoice list of the large book and through the edit
// form of an invoice with 100 lines.
//
// Two ways of scrolling, each from the top to the bottom of the page's scrolling area:
// - "wheel": mouse-wheel clicks sent to the window through the X server (xdotool), the
//   path a user's scrolling takes (with compositing on, WebKit can scroll the layers
//   without the page's main thread);
// - "steady": the page moves its scrolling area by a fixed step at every frame, which
//   makes each frame repaint what came into view (the cost a smooth scroll pays).
// What is printed per page, policy and way: the median and 95th percentile of the frame
// intervals, the longest, the share of frames slower than 25 ms (a missed 60 Hz frame
// and more), and the time to reach the bottom.
//
// Usage (under X): node bench/scroll/scroll.mjs [--rounds N]   (BUILD_DIR, default build)
// The policies are set through WEBSHELL_HARDWARE_ACCELERATION ("always" / "never").
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { createTestEnvironment, sleep, startApp } from "../../tests/e2e/lib/index.mjs";
import { xdotool } from "../../tests/e2e/lib/native.mjs";
import { seedInvoice } from "../lib/seed-invoice.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.resolve(here, "..", "..");
const BUILD = path.resolve(REPO, process.env.BUILD_DIR || "build");
const args = process.argv.slice(2);
const ROUNDS = Number(args[args.indexOf("--rounds") + 1] || 3);
const POLICIES = ["always", "never"];
const LONG_INVOICE = "bench-scroll-invoice";
const LINES = 100;
const WHEEL_CLICKS = 60;
const STEP_PX = 40;

// The page's scrolling area: the element that can scroll furthest (the layout's <main>).
const FIND_SCROLLER = `
  const all = [document.scrollingElement, ...document.querySelectorAll("*")];
  let best = null;
  for (const el of all) {
    if (!el) continue;
    const style = el === document.scrollingElement ? null : getComputedStyle(el);
    if (style && !/(auto|scroll)/.test(style.overflowY)) continue;
    const range = el.scrollHeight - el.clientHeight;
    if (range > 0 && (!best || range > best.range)) best = { el, range };
  }
  window.__benchScroller = best?.el ?? null;
  if (best) best.el.scrollTop = 0;
  return best ? best.range : 0;`;

// Records the time and the scrolling position at every frame until __benchStop is set.
const START_RECORDING = `
  window.__benchFrames = [];
  window.__benchStop = false;
  const el = window.__benchScroller;
  const tick = (t) => {
    window.__benchFrames.push([t, el.scrollTop]);
    if (!window.__benchStop) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

// The frames from the first move to the frame that reached the final position.
const STOP_RECORDING = `
  window.__benchStop = true;
  const frames = window.__benchFrames;
  const end = frames[frames.length - 1][1];
  const first = Math.max(0, frames.findIndex(([, top]) => top !== frames[0][1]) - 1);
  const last = frames.findIndex(([, top]) => top === end);
  const el = window.__benchScroller;
  return { frames: frames.slice(first, last + 1).map(([t]) => t), top: end, range: el.scrollHeight - el.clientHeight };`;

// Moves the scrolling area by STEP_PX a frame to the bottom; resolves with the frames.
const STEADY_SCROLL = `
  const done = arguments[arguments.length - 1];
  const step = arguments[0];
  const el = window.__benchScroller;
  const frames = [];
  const tick = (t) => {
    frames.push(t);
    if (el.scrollTop + el.clientHeight >= el.scrollHeight - 1) return done({ frames, top: el.scrollTop });
    el.scrollTop += step;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

function stats(frames) {
  const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
  return {
    median: at(0.5), p95: at(0.95), max: gaps[gaps.length - 1],
    slow: gaps.filter((g) => g > 25).length / gaps.length,
    total: frames[frames.length - 1] - frames[0],
  };
}


/** Opens the route as the sidebar's links do and waits until it has settled. */
async function open(app, route, readyText) {
  await app.navigate(route);
  await app.waitForText(readyText, { timeout: 20000 });
  await sleep(500);
  await app.waitForPaint();
}

async function wheel(app) {
  const box = await app.windowGeometry();
  await xdotool(["mousemove", "--window", app.mainWindow, String(Math.round(box.width * 0.6)), String(Math.round(box.height / 2))]);
  await app.executeScript(START_RECORDING);
  const started = Date.now();
  await xdotool(["click", "--repeat", String(WHEEL_CLICKS), "--delay", "16", "5"], { timeout: 20000 });
  // Wait until the scrolling has come to rest (the same position on two reads).
  let last = -1;
  for (;;) {
    await sleep(150);
    const top = await app.executeScript("return window.__benchScroller.scrollTop");
    if (top === last || Date.now() - started > 15000) break;
    last = top;
  }
  const result = await app.executeScript(STOP_RECORDING);
  return { frames: result.frames, reached: result.top / result.range };
}

async function steady(app) {
  const result = await app.executeAsyncScript(STEADY_SCROLL, STEP_PX);
  return { frames: result.frames, reached: 1 };
}

async function runPolicy(policy, environment) {
  process.env.WEBSHELL_HARDWARE_ACCELERATION = policy;
  const app = await startApp({ waitForRoot: true, environment });
  const results = [];
  try {
    await app.waitForPaint();
    if (!(await app.sql("SELECT id FROM invoices WHERE id = ?", [LONG_INVOICE])).length) {
      const lines = Array.from({ length: LINES }, (_, i) => [`Service line ${i + 1}`, 1 + (i % 7), 25 + i]);
      await seedInvoice(app, { id: LONG_INVOICE, number: "SCR-0001", status: "draft", customer: "Scroll Bench Trading", lines });
    }
    const pages = [
      { name: "invoice list, large book (25 rows)", route: "/invoices", ready: "INV-" },
      { name: `invoice edit form, ${LINES} lines`, route: `/invoices/${LONG_INVOICE}/edit`, ready: `Service line ${LINES}` },
    ];
    for (const pageInfo of pages) {
      await open(app, pageInfo.route, pageInfo.ready);
      for (const [way, scroll] of [["wheel", wheel], ["steady", steady]]) {
        const runs = [];
        for (let round = 0; round < ROUNDS; round++) {
          const range = await app.executeScript(FIND_SCROLLER);
          if (!range) throw new Error(`${pageInfo.route} does not scroll`);
          await app.waitForPaint();
          runs.push({ ...(await scroll(app)), range });
        }
        results.push({ policy, page: pageInfo.name, way, runs });
      }
    }
  } finally {
    await app.stop({ keepFiles: true });  // the next policy opens the same book
  }
  return results;
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

function printTable(results) {
  console.log(`== scrolling: frame intervals seen by the page (requestAnimationFrame), median of ${ROUNDS} rounds; ` +
    `wheel = ${WHEEL_CLICKS} wheel clicks through the X server, steady = ${STEP_PX} px a frame; ` +
    "slow = frames over 25 ms");
  const head = ["page", "way", "compositing", "range px", "reached %", "median ms", "p95 ms", "max ms", "slow %", "frames", "to the end ms"];
  const lines = results.map((r) => {
    const s = r.runs.map((run) => stats(run.frames));
    const m = (key) => median(s.map((x) => x[key]));
    return [r.page, r.way, r.policy === "always" ? "on" : "off", String(r.runs[0].range),
      (median(r.runs.map((run) => run.reached)) * 100).toFixed(0), m("median").toFixed(1),
      m("p95").toFixed(1), m("max").toFixed(1), (m("slow") * 100).toFixed(0),
      String(median(r.runs.map((run) => run.frames.length))), m("total").toFixed(0)];
  });
  const widths = head.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const row = (cells) => cells.map((c, i) => (i < 3 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join("  ");
  console.log(row(head));
  for (const l of lines) console.log(row(l));
}

async function main() {
  if (!process.env.DISPLAY) throw new Error("no DISPLAY: run under xvfb-run -a (bench/scroll/run.sh does)");
  const environment = await createTestEnvironment();
  try {
    execFileSync(path.join(BUILD, "bench", "make_large_book"), [environment.dataHome], { stdio: ["ignore", "ignore", "inherit"] });
    const results = [];
    // Interleaved: a slow moment of the machine does not fall on one policy only.
    for (const policy of POLICIES) results.push(...(await runPolicy(policy, environment)));
    printTable(results);
  } finally {
    fs.rmSync(environment.root, { recursive: true, force: true });
  }
}

await main();
process.exit(0);
