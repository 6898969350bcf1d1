// Memory of the running program beside a bare WebKitGTK window, in one run on one X
// server: the proportional set size (PSS, /proc/<pid>/smaps_rollup) summed over the
// program's process and every process descended from it (WebKit's web and network
// processes, the sandbox's bwrap and D-Bus proxy): at idle after start, after visiting
// every page once, and after 1,000 more page visits cycling through the same pages, with
// the curve of the figure after a rest at every 250 visits (0, 250, 500, 750, 1,000).
//
// Both programs are started by the end-to-end harness (tests/e2e/lib): WebKitWebDriver
// with WEBSHELL_AUTOMATION=true and a fresh, throw-away desktop. The page visits are
// client-side navigations, as the sidebar's links do, so the page and its caches live on
// through the whole run and whatever a visit leaves behind adds up.
//
// Usage (under X):  node bench/memory/memory.mjs [--large-book] [--visits N] [--per-page]
//   --per-page prints the figure after each page of the first round (where it grows).
//   --breakdown prints, beside each figure, the web process's own memory by kind of
//   mapping (see ownByMapping).
//   --page-counters prints, beside each figure, what the page itself holds (see
//   PAGE_COUNTERS): what grows in the page shows up there, what grows in the engine not.
//   MEMORY_PAGES=<regular expression> visits only the routes it matches.
//   MEMORY_KEEP_LOG=<path> keeps the program's output (with JSC_logGC=true, the JavaScript
//   heap at each collection) as <path>.fresh.log / .large.log.
//   --working: every visit also does what a person does there (see work): types into a
//   form's field, a search into a list, opens a dialog or a menu and closes it again.
//   --bare-visits: the bare window given the same visits: each page's markup, as the
//   program drew it, put into its page and taken out again, with the same curve.
//   --bare-styled: the same with the program's stylesheet (its font faces left out) and
//   root tokens in the bare window's page: what the engine keeps for styled markup.
//   BUILD_DIR (default build), MEMORY_VISITS (default 1000), MEMORY_REST_EVERY (--rest-every:
//   the visits between two rested figures, default 250), MEMORY_REST_MS (the rest before
//   each rested figure, default 30000).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { createTestEnvironment, sleep, startApp, waitUntil } from "../../tests/e2e/lib/index.mjs";
import { focusWindow, typeText, pressKeys, xdotool } from "../../tests/e2e/lib/native.mjs";
import { seedInvoice } from "../lib/seed-invoice.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.resolve(here, "..", "..");
const BUILD = path.resolve(REPO, process.env.BUILD_DIR || "build");
const args = process.argv.slice(2);
const VISITS = Number(argValue("--visits") ?? process.env.MEMORY_VISITS ?? 1000);
const REST_EVERY = Number(argValue("--rest-every") ?? process.env.MEMORY_REST_EVERY ?? 250);
const LARGE_BOOK = args.includes("--large-book");
const PER_PAGE = args.includes("--per-page");
const COUNTERS = args.includes("--page-counters");
const BREAKDOWN = args.includes("--breakdown");
const WORKING = args.includes("--working");
const BARE_VISITS = args.includes("--bare-visits");
const BARE_STYLED = args.includes("--bare-styled");
const REPORT_EVERY = 50;
// After the visits the figure swings by tens of MB with the collector and the allocator
// giving pages back; a last figure after a rest says what stays.
const REST_MS = Number(process.env.MEMORY_REST_MS ?? 30000);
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

/** Gone, or a zombie waiting for its parent. */
function ended(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3) === "Z";
  } catch {
    return true;
  }
}

/**
 * { kb, ownKb, processes: [{ pid, comm, kb, ownKb }] } for the tree under rootPid. A
 * process that ended between the listing and the reading is listed again.
 */
function measure(rootPid, attempts = 5) {
  const processes = processTree(rootPid).map((p) => {
    const m = pssKb(p.pid);
    return { ...p, kb: m?.pss ?? null, ownKb: m?.own ?? null };
  });
  const unreadable = processes.filter((p) => p.kb === null);
  if (unreadable.length && attempts > 1 && unreadable.every((p) => ended(p.pid))) {
    return measure(rootPid, attempts - 1);
  }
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
/** The row's figures after the visits: the settled reading `end` and the last rest's
 *  `rested`, each against the reading after the warm-up, `afterAll`. */
function withGrowth(row, afterAll, end, rested) {
  row.afterVisits = end.kb;
  row.growth = end.kb - afterAll.kb;
  row.ownAfterVisits = end.ownKb;
  row.ownGrowth = end.ownKb - afterAll.ownKb;
  row.ownRestGrowth = rested.ownKb - afterAll.ownKb;
  return row;
}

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

/**
 * A process's own memory (PSS of what no file backs) by kind of mapping, in kB: "malloc"
 * the C heap ([heap]), "shm" shared-memory files (/memfd:, /dev/shm: buffers handed to
 * another process), "stack", and the anonymous mappings by size of the mapping: large
 * reservations (≥ 64 MB: the JavaScript and WebKit allocators' heaps) apart from the
 * rest (mmap'd allocations, thread stacks, small arenas).
 */
function ownByMapping(pid) {
  const parts = {};
  let kind = null;
  for (const line of fs.readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
    const header = /^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \d+\s*(.*)$/.exec(line);
    if (header) {
      const name = header[3];
      const size = (parseInt(header[2], 16) - parseInt(header[1], 16)) / 1024;
      if (name === "[heap]") kind = "malloc";
      else if (name.startsWith("/memfd:") || name.startsWith("/dev/shm/")) kind = `shm ${name.replace(/ \(deleted\)$/, "")}`;
      else if (name.startsWith("[stack")) kind = "stack";
      else if (name === "" || name.startsWith("[anon")) kind = size >= 64 * 1024 ? "anon (reservations ≥ 64 MB)" : "anon (smaller)";
      else kind = null;  // file-backed or kernel ([vvar], [vdso])
      continue;
    }
    const pss = /^Pss:\s+(\d+) kB/.exec(line);
    if (pss && kind) parts[kind] = (parts[kind] ?? 0) + Number(pss[1]);
  }
  return parts;
}

function breakdown(sample) {
  if (!BREAKDOWN) return "";
  const web = sample.processes.filter((p) => p.comm === "WebKitWebProcess");
  const parts = {};
  for (const p of web) for (const [k, v] of Object.entries(ownByMapping(p.pid))) parts[k] = (parts[k] ?? 0) + v;
  const text = Object.entries(parts).filter(([, kb]) => kb >= 512).sort((a, b) => b[1] - a[1])
    .map(([k, kb]) => `${k} ${fmt(kb)}`).join(", ");
  return `\n      web process own by mapping: ${text}`;
}

const mb = (kb) => kb / 1024;
const fmt = (kb) => (kb === undefined || kb === null ? "—" : mb(kb).toFixed(1));

function describe(sample) {
  // One entry per process name: "WebKitWebProcess 120.3 (own 61.2)" (summed when there
  // are several): where the own memory, the figure the growth is read from, lies.
  const byName = new Map();
  for (const p of sample.processes) {
    const sum = byName.get(p.comm) ?? { kb: 0, ownKb: 0 };
    byName.set(p.comm, { kb: sum.kb + p.kb, ownKb: sum.ownKb + p.ownKb });
  }
  const parts = [...byName].sort((a, b) => b[1].kb - a[1].kb)
    .map(([name, { kb, ownKb }]) => `${name} ${fmt(kb)} (own ${fmt(ownKb)})`).join(", ");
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
  const all = [...routes, `/invoices/${invoiceId}`, `/invoices/${invoiceId}/edit`, `/invoices/${invoiceId}/preview`];
  // MEMORY_PAGES=<regular expression>: only the pages it matches (to find which pages hold memory).
  return process.env.MEMORY_PAGES ? all.filter((route) => new RegExp(process.env.MEMORY_PAGES).test(route)) : all;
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

// In the page: the element the visit works on, marked, with its centre on screen; what
// kind of work it is.
const WORK_TARGET = `
  const visible = (el) => { const r = el.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
  const main = document.querySelector("main") ?? document.body;
  document.querySelectorAll("[data-bench-work]").forEach((el) => el.removeAttribute("data-bench-work"));
  const mark = (el, kind) => {
    el.scrollIntoView({ block: "center" });
    const r = el.getBoundingClientRect();
    return { kind, x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
  };
  const search = [...main.querySelectorAll('input[placeholder^="Search"]')].find(visible);
  if (search) return mark(search, "search");
  const field = [...main.querySelectorAll('input[type="text"]:not([readonly]):not([disabled]), textarea')].find(visible);
  if (field) return mark(field, "type");
  const dialogButton = [...main.querySelectorAll("button")].find((b) => visible(b) && b.textContent.trim() === "Void");
  if (dialogButton) return mark(dialogButton, "dialog");
  const select = [...main.querySelectorAll('[data-slot="select-trigger"]')].find(visible);
  if (select) return mark(select, "menu");
  return null;`;

const workDone = {};

/**
 * What a person does on the page: types a few words into a list's search or a form's
 * first text field (real keys through the X server), or opens the page's dialog (an
 * invoice's Void) or one of its select menus, and closes it with Escape. Then the page
 * holds the user's work, and the next visit leaves it, as a person's does.
 */
async function work(app, visitNumber) {
  const target = await app.executeScript(WORK_TARGET);
  if (!target) return;
  workDone[target.kind] = (workDone[target.kind] ?? 0) + 1;
  await xdotool(["mousemove", "--window", app.mainWindow, String(target.x), String(target.y), "click", "1"]);
  if (target.kind === "search" || target.kind === "type") {
    await typeText(`bench ${visitNumber % 10}`);
  } else {
    await waitUntil(() => app.executeScript('return !!document.querySelector(\'[role="dialog"], [role="alertdialog"], [role="listbox"]\')'),
      { timeout: 10000, message: `the ${target.kind} did not open` });
    await pressKeys("Escape");
    await waitUntil(() => app.executeScript('return !document.querySelector(\'[role="dialog"], [role="alertdialog"], [role="listbox"]\')'),
      { timeout: 10000, message: `the ${target.kind} did not close` });
  }
  await app.waitForPaint();
}

// Counts in the page what a leak in the front end would pile up: elements, React's
// fibers, the query cache's queries, mutations and observers, and, from the moment
// COUNT_SETUP ran, the event listeners, timers and observers added and not removed.
const COUNT_SETUP = `
  if (window.__benchCounts) return;
  const targets = [];  // WeakRefs of every target that got a listener
  const live = { listeners: 0, intervals: new Set(), timeouts: new Set(), observers: 0, targets };
  window.__benchCounts = live;
  const add = EventTarget.prototype.addEventListener, remove = EventTarget.prototype.removeEventListener;
  // target -> Map of "type|capture" -> Set of listeners. Only weakly held: a listener
  // often holds its own target (React's hold their root), which must not be kept alive.
  const seen = new WeakMap();
  live.seen = seen;
  const keyOf = (type, options) => type + "|" + !!(typeof options === "boolean" ? options : options?.capture);
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    if (listener) {
      let map = seen.get(this); if (!map) { seen.set(this, (map = new Map())); targets.push(new WeakRef(this)); }
      const key = keyOf(type, options); let set = map.get(key); if (!set) map.set(key, (set = new Set()));
      if (!set.has(listener)) { set.add(listener); live.listeners++; }
    }
    return add.call(this, type, listener, options);
  };
  EventTarget.prototype.removeEventListener = function (type, listener, options) {
    const set = seen.get(this)?.get(keyOf(type, options));
    if (set?.delete(listener)) live.listeners--;
    return remove.call(this, type, listener, options);
  };
  const setI = window.setInterval, clearI = window.clearInterval, setT = window.setTimeout, clearT = window.clearTimeout;
  window.setInterval = function (...a) { const id = setI.apply(this, a); live.intervals.add(id); return id; };
  window.clearInterval = function (id) { live.intervals.delete(id); return clearI.call(this, id); };
  window.setTimeout = function (fn, ...rest) {
    const id = setT.call(this, typeof fn === "function" ? (...x) => { live.timeouts.delete(id); return fn(...x); } : fn, ...rest);
    live.timeouts.add(id); return id;
  };
  window.clearTimeout = function (id) { live.timeouts.delete(id); return clearT.call(this, id); };
  for (const name of ["ResizeObserver", "MutationObserver", "IntersectionObserver"]) {
    const proto = window[name]?.prototype; if (!proto) continue;
    const observe = proto.observe, disconnect = proto.disconnect, watched = new WeakSet();
    proto.observe = function (...a) { if (!watched.has(this)) { watched.add(this); live.observers++; } return observe.apply(this, a); };
    proto.disconnect = function () { if (watched.delete(this)) live.observers--; return disconnect.call(this); };
  }`;

const PAGE_COUNTERS = `
  const root = document.getElementById("root");
  const containerKey = Object.keys(root).find((k) => k.startsWith("__reactContainer$"));
  let fibers = 0, client = null;
  const stack = containerKey ? [root[containerKey]] : [];
  while (stack.length) {
    const fiber = stack.pop();
    fibers++;
    if (!client && fiber.memoizedProps?.client?.getQueryCache) client = fiber.memoizedProps.client;
    if (fiber.sibling) stack.push(fiber.sibling);
    if (fiber.child) stack.push(fiber.child);
  }
  const queries = client ? client.getQueryCache().getAll() : [];
  const live = window.__benchCounts;
  const seen = live?.seen;
  // Listeners by where their target is: the window and document (which live as long as
  // the page), elements in the document, and elements or other targets still alive
  // outside it (kept by something: a leak, or garbage not collected yet).
  const where = { window: 0, document: 0, attached: 0, detached: 0, other: 0, detachedTargets: 0 };
  const windowTypes = {}, detachedKinds = {};
  for (const ref of live?.targets ?? []) {
    const target = ref.deref();
    const map = target && seen.get(target);
    if (!map) continue;
    let n = 0;
    for (const [key, set] of map) {
      n += set.size;
      if ((target === window || target === document) && set.size) windowTypes[key] = (windowTypes[key] ?? 0) + set.size;
    }
    if (!n) continue;
    const kind = target === window ? "window" : target === document ? "document"
      : target instanceof Node ? (target.isConnected ? "attached" : "detached") : "other";
    where[kind] += n;
    if (kind === "detached") {
      where.detachedTargets++;
      const label = (target.nodeName || "?") + " " + [...map.keys()].filter((k) => map.get(k).size).join(",");
      detachedKinds[label] = (detachedKinds[label] ?? 0) + 1;
    }
  }
  return {
    where, windowTypes, detachedKinds,
    elements: document.getElementsByTagName("*").length,
    bodyChildren: document.body.childElementCount,
    fibers,
    queries: queries.length,
    queryObservers: queries.reduce((n, q) => n + q.getObserversCount(), 0),
    mutations: client ? client.getMutationCache().getAll().length : null,
    listeners: live?.listeners, intervals: live?.intervals.size, timeouts: live?.timeouts.size, observers: live?.observers,
    history: history.length,
  };`;

const counters = async (app) => {
  if (!COUNTERS) return "";
  await app.executeScript(COUNT_SETUP);
  return ` page ${JSON.stringify(await app.executeScript(PAGE_COUNTERS))}`;
};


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
    console.log(`  bare window, idle: ${fmt(idle.kb)} MB (${describe(idle)}); not counted: ${notCounted(app, idle).join(", ")}${breakdown(idle)}`);
    return { name: "bare WebKitGTK window, static page", idle: idle.kb, ownIdle: idle.ownKb };
  } finally {
    await app.stop();
  }
}

async function measureVantrel({ largeBook }) {
  const name = `${largeBook ? "vantrel, large book" : "vantrel, fresh book"}${WORKING ? ", working" : ""}`;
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
    console.log(`  ${name}, idle: ${fmt(idle.kb)} MB (${describe(idle)}); not counted: ${notCounted(app, idle).join(", ")}${breakdown(idle)}`);

    if (COUNTERS) await app.executeScript(COUNT_SETUP);
    await seedInvoice(app, { id: INVOICE_ID, number: "MEM-0001", status: "sent", customer: "Memory Bench Trading",
      lines: [["Consulting", 10, 150], ["Licence", 1, 115], ["Support", 12, 40]] });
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
      `${fmt(afterAll.kb)} MB (${describe(afterAll)})${await counters(app)}${breakdown(afterAll)}`);

    // The curve: own memory after a rest, after the first round and after every REST_EVERY
    // visits (the rests are not counted in the time a page takes).
    const rest = async (visits) => {
      await sleep(REST_MS);
      const rested = await settled(app.pid);
      row.curve.push({ visits, ownKb: rested.ownKb });
      console.log(`  ${name}, after ${visits} more visits and ${REST_MS / 1000} s of rest: ${fmt(rested.kb)} MB ` +
        `(${describe(rested)})${await counters(app)}${breakdown(rested)}`);
      return rested;
    };
    row.curve = [];
    await rest(0);

    let visitsMs = 0;
    let end = afterAll;
    let rested = null;
    if (WORKING) await focusWindow(app.mainWindow);
    for (let i = 1; i <= VISITS; i++) {
      started = Date.now();
      await visit(app, list[(i - 1) % list.length]);
          if (WORKING) await work(app, i);
      visitsMs += Date.now() - started;
      if (i % REPORT_EVERY === 0 && i % REST_EVERY !== 0 && i < VISITS) {
        const now = measure(app.pid);
        console.log(`  ${name}, after ${i} more visits: ${fmt(now.kb)} MB (own ${fmt(now.ownKb)})${await counters(app)}${breakdown(now)}`);
      }
      if (i % REST_EVERY === 0 || i === VISITS) {
        if (i === VISITS) {
          end = await settled(app.pid);
          console.log(`  ${name}, after ${VISITS} more visits (${(visitsMs / VISITS).toFixed(0)} ms a page), settled: ` +
            `${fmt(end.kb)} MB (${describe(end)})${await counters(app)}${breakdown(end)}`);
        }
        rested = await rest(i);
      }
    }
    if (!VISITS) rested = { ownKb: row.curve[0].ownKb };
    if (WORKING) console.log(`  ${name}, work done on the visits: ${JSON.stringify(workDone)}`);
    return withGrowth(row, afterAll, end, rested);
  } finally {
    // With JSC_logGC=true the web process logs every collection there.
    if (app && process.env.MEMORY_KEEP_LOG) fs.copyFileSync(app.env.programLog, `${process.env.MEMORY_KEEP_LOG}.${largeBook ? "large" : "fresh"}.log`);
    await app?.stop();
    if (environment) fs.rmSync(environment.root, { recursive: true, force: true });
  }
}

const signed = (kb) => (kb === undefined ? "—" : `${kb >= 0 ? "+" : ""}${fmt(kb)}`);

function printTable(rows, bare) {
  const head = ["program", "idle PSS MB", "after all pages MB", `after ${VISITS} visits MB`, "growth MB", "idle / bare",
    "own idle MB", "own after all MB", "own growth MB", "own growth after rest MB"];
  const lines = rows.map((r) => [r.name, fmt(r.idle), fmt(r.afterAll), fmt(r.afterVisits), signed(r.growth),
    (r.idle / bare.idle).toFixed(2), fmt(r.ownIdle), fmt(r.ownAfterAll), signed(r.ownGrowth),
    signed(r.ownRestGrowth)]);
  const widths = head.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const row = (cells) => cells.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join("  ");
  console.log(`== memory: PSS summed over the program's process and its descendants, MB = 1,024 kB; ` +
    `growth = after ${VISITS} more visits − after all pages; after rest = ${REST_MS / 1000} s after the last visit; own = its anonymous and shared memory (Pss_Anon + Pss_Shmem)`);
  console.log(row(head));
  for (const l of lines) console.log(row(l));

  // Own memory after a rest along the visits, beside its figure after the first round.
  const curved = rows.filter((r) => r.curve);
  if (!curved.length) return;
  const points = curved[0].curve.map((p) => p.visits);
  const curveHead = ["program", ...points.map((v) => `own after ${v} + rest MB`), "most above the 0 figure MB"];
  const curveLines = curved.map((r) => {
    const base = r.curve[0].ownKb;
    return [r.name, ...r.curve.map((p) => fmt(p.ownKb)), signed(Math.max(...r.curve.map((p) => p.ownKb - base)))];
  });
  const curveWidths = curveHead.map((h, i) => Math.max(h.length, ...curveLines.map((l) => l[i].length)));
  const curveRow = (cells) => cells.map((c, i) => (i === 0 ? c.padEnd(curveWidths[i]) : c.padStart(curveWidths[i]))).join("  ");
  console.log(`== memory over the visits: own memory ${REST_MS / 1000} s after the first round and after every ${REST_EVERY} ` +
    "visits since (goal: within 10 MB of the first figure)");
  console.log(curveRow(curveHead));
  for (const l of curveLines) console.log(curveRow(l));
}

// The program's stylesheet as the page holds it, without its font faces (their files
// are the program's own, which the bare window cannot load), and the root element's
// class and inline tokens (the scheme and the accent).
const PAGE_STYLE = `
  const rules = [];
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) if (!(rule instanceof CSSFontFaceRule)) rules.push(rule.cssText);
  }
  return { css: rules.join("\\n"), rootClass: document.documentElement.className,
    rootStyle: document.documentElement.getAttribute("style") ?? "" };`;

/**
 * Every page's markup (its <main>, or the whole body for a full-window page) as the
 * program draws it, and the program's stylesheet.
 */
async function pageMarkups() {
  const app = await startApp({ waitForRoot: true });
  try {
    await seedInvoice(app, { id: INVOICE_ID, number: "MEM-0001", status: "sent", customer: "Memory Bench Trading",
      lines: [["Consulting", 10, 150], ["Licence", 1, 115], ["Support", 12, 40]] });
    const markups = [];
    for (const route of pages(INVOICE_ID)) {
      await visit(app, route);
      markups.push(await app.executeScript('return (document.querySelector("main") ?? document.body).innerHTML'));
    }
    return { markups, style: await app.executeScript(PAGE_STYLE) };
  } finally {
    await app.stop();
  }
}

// In the bare window: the program's stylesheet and root tokens, for --bare-styled.
const BARE_STYLE = `
  const { css, rootClass, rootStyle } = arguments[0];
  const style = document.createElement("style");
  style.textContent = css;
  document.head.appendChild(style);
  document.documentElement.className = rootClass;
  document.documentElement.setAttribute("style", rootStyle);`;

// One visit in the bare window: a page's markup put in, drawn twice, taken out.
const BARE_VISIT = `
  const done = arguments[arguments.length - 1], markup = arguments[0];
  const box = document.createElement("div");
  box.innerHTML = markup;
  document.body.appendChild(box);
  requestAnimationFrame(() => requestAnimationFrame(() => { box.remove(); done(true); }));`;

async function measureBareVisits({ styled }) {
  const { markups, style } = await pageMarkups();
  const app = await startApp({
    binary: path.join(BUILD, "bench", "startup", "bare_webview"),
    browserName: "bare-webview",
    windowTitle: "Bare WebView",
  });
  const row = { name: `bare WebKitGTK window, the same visits' markup${styled ? " and stylesheet" : ""}`, curve: [] };
  try {
    if (styled) await app.executeScript(BARE_STYLE, style);
    await app.waitForPaint();
    const idle = await settled(app.pid);
    row.idle = idle.kb;
    row.ownIdle = idle.ownKb;
    for (const markup of markups) await app.executeAsyncScript(BARE_VISIT, markup);
    const afterAll = await settled(app.pid);
    row.afterAll = afterAll.kb;
    row.ownAfterAll = afterAll.ownKb;
    const rest = async (visits) => {
      await sleep(REST_MS);
      const rested = await settled(app.pid);
      row.curve.push({ visits, ownKb: rested.ownKb });
      console.log(`  ${row.name}, after ${visits} more visits and ${REST_MS / 1000} s of rest: ${fmt(rested.kb)} MB (${describe(rested)})`);
      return rested;
    };
    await rest(0);
    let rested = null;
    for (let i = 1; i <= VISITS; i++) {
      await app.executeAsyncScript(BARE_VISIT, markups[(i - 1) % markups.length]);
      if (i % REST_EVERY === 0 || i === VISITS) rested = await rest(i);
    }
    const end = rested ?? afterAll;
    return withGrowth(row, afterAll, end, end);
  } finally {
    await app.stop();
  }
}

async function main() {
  if (!process.env.DISPLAY) throw new Error("no DISPLAY: run under xvfb-run -a (bench/memory/run.sh does)");
  const bare = await measureBare();
  const rows = [bare];
  if (BARE_VISITS) rows.push(await measureBareVisits({ styled: false }));
  if (BARE_STYLED) rows.push(await measureBareVisits({ styled: true }));
  rows.push(await measureVantrel({ largeBook: false }));
  if (LARGE_BOOK) rows.push(await measureVantrel({ largeBook: true }));
  printTable(rows, bare);
}

await main();
// The harness's driver handles keep nothing alive, but a stray socket must not hold the run.
process.exit(0);
