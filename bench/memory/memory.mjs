// Memory of the running program beside a bare WebKitGTK window, in one run on one X
// server: the proportional set size (PSS, /proc/<pid>/smaps_rollup) summed over the
// program's process and every process descended from it (WebKit's web and network
// processes, the sandbox's bwrap and D-Bus proxy): at idle after start, after visiting
// every page once, and after 200 more page visits cycling through the same pages.
//
// Both programs are started by the end-to-end harness (tests/e2e/lib): WebKitWebDriver
// with WEBSHELL_AUTOMATION=true and a fresh, throw-away desktop. The page visits are
// client-side navigations, as the sidebar's links do, so the page and its caches live on
// through the whole run and whatever a visit leaves behind adds up.
//
// Usage (under X):  node bench/memory/memory.mjs [--large-book] [--visits N] [--per-page]
//   --per-page prints the figure after each page of the first round (where it grows).
//   BUILD_DIR (default build), MEMORY_VISITS (default 200).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { createTestEnvironment, sleep, startApp } from "../../tests/e2e/lib/index.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.resolve(here, "..", "..");
const BUILD = path.resolve(REPO, process.env.BUILD_DIR || "build");
const args = process.argv.slice(2);
const VISITS = Number(argValue("--visits") ?? process.env.MEMORY_VISITS ?? 200);
const LARGE_BOOK = args.includes("--large-book");
const PER_PAGE = args.includes("--per-page");
const REPORT_EVERY = 50;
const STAMP = "2026-01-01T00:00:00.000Z";
const INVOICE_ID = "bench-memory-invoice";

function argValue(name) {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
}

// ---- processes and their memory ---------------------------------------------------

/** Every live process as { pid, ppid, comm }, from /proc/<pid>/stat. */
function allProcesses() {
  const list = [];
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      // "pid (comm) state ppid ...": comm may hold spaces and parentheses.
      const close = stat.lastIndexOf(")");
      const comm = stat.slice(stat.indexOf("(") + 1, close);
      const ppid = Number(stat.slice(close + 2).split(" ")[1]);
      list.push({ pid: Number(name), ppid, comm: programName(name, comm) });
    } catch { /* ended meanwhile */ }
  }
  return list;
}

// The kernel cuts comm at 15 characters ("WebKitWebProces"): prefer argv[0]'s file name.
function programName(pid, comm) {
  try {
    const argv0 = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0];
    return argv0 ? path.basename(argv0) : comm;
  } catch {
    return comm;
  }
}

/** The process and all its descendants (by parent pid, walked down from the root). */
export function processTree(rootPid) {
  const processes = allProcesses();
  const children = new Map();
  for (const p of processes) {
    if (!children.has(p.ppid)) children.set(p.ppid, []);
    children.get(p.ppid).push(p);
  }
  const root = processes.find((p) => p.pid === rootPid);
  if (!root) throw new Error(`process ${rootPid} is gone`);
  const tree = [];
  const queue = [root];
  while (queue.length) {
    const p = queue.shift();
    tree.push(p);
    queue.push(...(children.get(p.pid) ?? []));
  }
  return tree;
}

/**
 * PSS of one process in kB ({ pss, own }), or null when it ended or cannot be read.
 * `own` is its anonymous and shared-memory part (Pss_Anon + Pss_Shmem): the file-backed
 * rest (the WebKit and GTK libraries) is split with every other process on the machine
 * that maps the same files, so it moves when other programs start or end; `own` does not.
 */
function pssKb(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(text)?.[1] ?? NaN);
    const pss = field("Pss");
    return Number.isNaN(pss) ? null : { pss, own: field("Pss_Anon") + field("Pss_Shmem") };
  } catch {
    return null;
  }
}

/** { kb, ownKb, processes: [{ pid, comm, kb, ownKb }] } for the tree under rootPid. */
function measure(rootPid) {
  const processes = processTree(rootPid).map((p) => {
    const m = pssKb(p.pid);
    return { ...p, kb: m?.pss ?? null, ownKb: m?.own ?? null };
  });
  const unreadable = processes.filter((p) => p.kb === null);
  if (unreadable.length) {
    throw new Error(`cannot read the PSS of ${unreadable.map((p) => `${p.comm} (${p.pid})`).join(", ")}`);
  }
  const sum = (key) => processes.reduce((total, p) => total + p[key], 0);
  return { kb: sum("kb"), ownKb: sum("ownKb"), processes };
}

/**
 * Waits until the figure stops moving (four samples 500 ms apart within 1 % of each
 * other, at most `maxMs`) and returns the last sample: timers, the garbage collector and
 * WebKit's memory-pressure handling settle a little after the last visible change.
 */
async function settled(rootPid, { maxMs = 15000 } = {}) {
  const deadline = Date.now() + maxMs;
  const window = [];
  for (;;) {
    const sample = measure(rootPid);
    window.push(sample.ownKb);
    if (window.length > 4) window.shift();
    const spread = Math.max(...window) - Math.min(...window);
    if ((window.length === 4 && spread <= sample.ownKb * 0.01) || Date.now() > deadline) return sample;
    await sleep(500);
  }
}

const mb = (kb) => kb / 1024;
const fmt = (kb) => (kb === undefined || kb === null ? "—" : mb(kb).toFixed(1));

function describe(sample) {
  // One line per process name: "WebKitWebProcess 120.3" (summed when there are several).
  const byName = new Map();
  for (const p of sample.processes) byName.set(p.comm, (byName.get(p.comm) ?? 0) + p.kb);
  const parts = [...byName].sort((a, b) => b[1] - a[1]).map(([name, kb]) => `${name} ${fmt(kb)}`).join(", ");
  return `${parts}; own ${fmt(sample.ownKb)}`;
}

// ---- the pages ----------------------------------------------------------------------

/**
 * Every route of the route table that needs no record (read from web/app/routes.tsx, so
 * a new page is visited without touching this file), then an invoice's detail page, its
 * edit form and its preview.
 */
function pages(invoiceId) {
  const source = fs.readFileSync(path.join(REPO, "web", "app", "routes.tsx"), "utf8");
  const routes = ["/"];
  for (const [, route] of source.matchAll(/(?:page\(|path:\s*)"([^"]+)"/g)) {
    const full = route.startsWith("/") ? route : `/${route}`;
    if (!full.includes(":") && !routes.includes(full)) routes.push(full);
  }
  return [...routes, `/invoices/${invoiceId}`, `/invoices/${invoiceId}/edit`, `/invoices/${invoiceId}/preview`];
}

// In the page: where it is, whether it is still loading or failed, and its text.
const PAGE_STATE = `
  const text = document.body ? document.body.innerText : "";
  return { route: location.pathname, text, loading: text.includes("Loading…"),
    failed: text.includes("Something went wrong") };`;

/**
 * Moves to the route the way the front end's links do and waits until the page has
 * rendered what it reads: the route is current, nothing says "Loading…", the text is
 * the same on two reads 50 ms apart, and two frames have been painted.
 */
async function visit(app, route) {
  await app.navigate(route);
  const deadline = Date.now() + 15000;
  let previous = null;
  for (;;) {
    const state = await app.executeScript(PAGE_STATE);
    if (state.failed) throw new Error(`${route} shows an error: ${state.text.slice(0, 300)}`);
    if (state.route === route && !state.loading && state.text === previous) break;
    if (Date.now() > deadline) throw new Error(`${route} did not finish rendering within 15 s`);
    previous = state.route === route && !state.loading ? state.text : null;
    await sleep(50);
  }
  await app.waitForPaint();
}

async function seedInvoice(app) {
  await app.sql("INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES (?, ?, 'client', ?, ?)",
    ["bench-memory-contact", "Memory Bench Trading", STAMP, STAMP]);
  await app.sql(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
      "VALUES (?, 'MEM-0001', 'sent', '2026-01-05', '2026-02-05', 'bench-memory-contact', ?, ?)",
    [INVOICE_ID, STAMP, STAMP]);
  for (const [position, [description, quantity, price]] of [["Consulting", 10, 150], ["Licence", 1, 115], ["Support", 12, 40]].entries()) {
    await app.sql(
      "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
        "VALUES (?, ?, ?, ?, ?, 15, ?, ?)",
      [`${INVOICE_ID}-line-${position}`, INVOICE_ID, description, quantity, price, position, STAMP]);
  }
}

// ---- the runs -----------------------------------------------------------------------

/** Processes of the driver's group outside the measured tree (for the record). */
function notCounted(app, counted) {
  const ids = new Set(counted.processes.map((p) => p.pid));
  return processTree(app.driverProcess.pid).filter((p) => !ids.has(p.pid)).map((p) => p.comm);
}

async function measureBare() {
  const app = await startApp({
    binary: path.join(BUILD, "bench", "startup", "bare_webview"),
    browserName: "bare-webview",
    windowTitle: "Bare WebView",
  });
  try {
    await app.waitForPaint();
    const idle = await settled(app.pid);
    console.log(`  bare window, idle: ${fmt(idle.kb)} MB (${describe(idle)}); not counted: ${notCounted(app, idle).join(", ")}`);
    return { name: "bare WebKitGTK window, static page", idle: idle.kb, ownIdle: idle.ownKb };
  } finally {
    await app.stop();
  }
}

async function measureVantrel({ largeBook }) {
  const name = largeBook ? "vantrel, large book" : "vantrel, fresh book";
  let environment;
  let app;
  try {
    if (largeBook) {
      environment = await createTestEnvironment();
      const started = Date.now();
      execFileSync(path.join(BUILD, "bench", "make_large_book"), [environment.dataHome], { stdio: ["ignore", "ignore", "inherit"] });
      console.log(`  (large book written in ${((Date.now() - started) / 1000).toFixed(1)} s)`);
    }
    app = await startApp({ waitForRoot: true, environment });
    const row = { name };
    await app.waitForPaint();
    const idle = await settled(app.pid);
    row.idle = idle.kb;
    row.ownIdle = idle.ownKb;
    console.log(`  ${name}, idle: ${fmt(idle.kb)} MB (${describe(idle)}); not counted: ${notCounted(app, idle).join(", ")}`);

    await seedInvoice(app);
    const list = pages(INVOICE_ID);
    let started = Date.now();
    for (const route of list) {
      await visit(app, route);
      if (PER_PAGE) console.log(`    ${route}: ${fmt(measure(app.pid).kb)} MB`);
    }
    const firstCycleMs = Date.now() - started;
    const afterAll = await settled(app.pid);
    row.afterAll = afterAll.kb;
    row.ownAfterAll = afterAll.ownKb;
    console.log(`  ${name}, after visiting the ${list.length} pages once (${(firstCycleMs / list.length).toFixed(0)} ms a page): ` +
      `${fmt(afterAll.kb)} MB (${describe(afterAll)})`);

    started = Date.now();
    for (let i = 1; i <= VISITS; i++) {
      await visit(app, list[(i - 1) % list.length]);
      if (i % REPORT_EVERY === 0 && i < VISITS) {
        const now = measure(app.pid);
        console.log(`  ${name}, after ${i} more visits: ${fmt(now.kb)} MB (own ${fmt(now.ownKb)})`);
      }
    }
    const visitsMs = Date.now() - started;
    const end = await settled(app.pid);
    row.afterVisits = end.kb;
    row.growth = end.kb - afterAll.kb;
    row.ownAfterVisits = end.ownKb;
    row.ownGrowth = end.ownKb - afterAll.ownKb;
    console.log(`  ${name}, after ${VISITS} more visits (${VISITS ? (visitsMs / VISITS).toFixed(0) : "—"} ms a page), settled: ` +
      `${fmt(end.kb)} MB (${describe(end)})`);
    return row;
  } finally {
    await app?.stop();
    if (environment) fs.rmSync(environment.root, { recursive: true, force: true });
  }
}

const signed = (kb) => (kb === undefined ? "—" : `${kb >= 0 ? "+" : ""}${fmt(kb)}`);

function printTable(rows, bare) {
  const head = ["program", "idle PSS MB", "after all pages MB", `after ${VISITS} visits MB`, "growth MB", "idle / bare",
    "own idle MB", "own after all MB", "own growth MB"];
  const lines = rows.map((r) => [r.name, fmt(r.idle), fmt(r.afterAll), fmt(r.afterVisits), signed(r.growth),
    (r.idle / bare.idle).toFixed(2), fmt(r.ownIdle), fmt(r.ownAfterAll), signed(r.ownGrowth)]);
  const widths = head.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const row = (cells) => cells.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join("  ");
  console.log(`== memory: PSS summed over the program's process and its descendants, MB = 1,024 kB; ` +
    `growth = after ${VISITS} more visits − after all pages; own = its anonymous and shared memory (Pss_Anon + Pss_Shmem)`);
  console.log(row(head));
  for (const l of lines) console.log(row(l));
}

async function main() {
  if (!process.env.DISPLAY) throw new Error("no DISPLAY: run under xvfb-run -a (bench/memory/run.sh does)");
  const bare = await measureBare();
  const rows = [bare];
  rows.push(await measureVantrel({ largeBook: false }));
  if (LARGE_BOOK) rows.push(await measureVantrel({ largeBook: true }));
  printTable(rows, bare);
}

await main();
// The harness's driver handles keep nothing alive, but a stray socket must not hold the run.
process.exit(0);
