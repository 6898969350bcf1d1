// How fast the invoice form's pickers answer in the real window: the Customer picker and
// a line's product picker, on a book of 100 contacts and 100 products beside one of
// 10,000 contacts and 5,000 products.
//
// Per picker and book: the click on the trigger (a real pointer click through the X
// server) until the list shows its options, and each keystroke of a search typed into
// it (real key events) until the filtered list is on screen; then the same word typed at
// 100 ms a key, from its last key until the list shows the whole word's matches.
// "On screen" is the end of the frame that follows the last change to the page caused by
// the click or the key: the page records every DOM change (MutationObserver) and, after
// the next animation frame has been rendered, the time; the bench waits until the page
// has been quiet for QUIET_MS and takes the last such time minus the input event's own
// time stamp (when the event was made, before it reached the page).
//
// Usage (under X): node bench/pickers/pickers.mjs [--sessions N] [--rounds N]
//   COMPARE_WITH=<another vantrel> measures that build too, its sessions taking turns
//   with this build's on the same books (several, separated by ":", are "compared 1", ...).
//   BUILD_DIR (default build).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { createTestEnvironment, sleep, startApp } from "../../tests/e2e/lib/index.mjs";
import { focusWindow, xdotool } from "../../tests/e2e/lib/native.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.resolve(here, "..", "..");
const BUILD = path.resolve(REPO, process.env.BUILD_DIR || "build");
const args = process.argv.slice(2);
const argValue = (name, fallback) => (args.includes(name) ? Number(args[args.indexOf(name) + 1]) : fallback);
const SESSIONS = argValue("--sessions", 2);
const ROUNDS = argValue("--rounds", 3);
const QUIET_MS = 300;
const STAMP = "2026-01-01T00:00:00.000Z";

const BOOKS = process.env.PICKERS_SMALL_ONLY ? [{ name: "100 contacts, 100 products", contacts: 100, products: 100 }] : [
  { name: "100 contacts, 100 products", contacts: 100, products: 100 },
  { name: "10,000 contacts, 5,000 products", contacts: 10000, products: 5000 },
];
const PICKERS = [
  { name: "Customer", trigger: '[data-picker="contact"]', word: "pretorius" },
  { name: "product", trigger: '[data-line-index="0"] [data-picker="product"]', word: "brass valve" },
];

// ---- the book -----------------------------------------------------------------------

const FIRST = ["Johan", "Thandi", "Pieter", "Lerato", "Sipho", "Anna", "Willem", "Nomsa", "Kobus", "Zanele",
  "Marius", "Precious", "Riaan", "Ayanda", "Hendrik", "Busisiwe", "Francois", "Naledi", "Gert", "Palesa"];
const SURNAMES = ["Pretorius", "van der Merwe", "Botha", "Nkosi", "Dlamini", "Naidoo", "Smit", "Mokoena", "Venter",
  "Khumalo", "du Plessis", "Ndlovu", "Coetzee", "Pillay", "Jacobs", "Mahlangu", "Fourie", "Sithole", "Steyn",
  "Govender", "Kruger", "Zulu", "Meyer", "Molefe", "Nel", "Mthembu", "Swanepoel", "Radebe", "Joubert", "Maharaj"];
const TRADES = ["Plumbing", "Electrical", "Bakery", "Motors", "Attorneys", "Farming", "Logistics", "Dental",
  "Hardware", "Catering", "Security", "Consulting"];
const MATERIALS = ["Brass", "Copper", "Steel", "PVC", "Galvanised", "Stainless", "Cast Iron", "Bronze"];
const ITEMS = ["Valve", "Elbow", "Pipe", "Coupling", "Tee", "Tap", "Flange", "Union", "Bend", "Nipple", "Reducer",
  "Clamp", "Bush", "Plug", "Socket"];
const SIZES = ["15 mm", "20 mm", "22 mm", "25 mm", "32 mm", "40 mm", "50 mm", "65 mm", "80 mm", "100 mm"];

function contactRow(i) {
  const surname = SURNAMES[i % SURNAMES.length];
  const first = FIRST[Math.floor(i / SURNAMES.length) % FIRST.length];
  const trade = TRADES[(i * 7) % TRADES.length];
  const company = `${surname} ${trade} ${Math.floor(i / 600) || ""}`.trim();
  const person = i % 3 !== 0;
  const email = `${first}.${surname}`.toLowerCase().replace(/ /g, "") + `${i}@example.co.za`;
  return [`bench-contact-${i}`, person ? `${first} ${surname}` : `${company} (Pty) Ltd`, person ? company : "",
    email, i % 7 === 0 ? "both" : "client", STAMP, STAMP];
}

function productRow(i) {
  const name = `${MATERIALS[i % MATERIALS.length]} ${ITEMS[Math.floor(i / MATERIALS.length) % ITEMS.length]} ` +
    `${SIZES[Math.floor(i / (MATERIALS.length * ITEMS.length)) % SIZES.length]}` +
    (i >= 1200 ? ` type ${Math.floor(i / 1200)}` : "");
  return [`bench-product-${i}`, name, `SKU-${String(i).padStart(5, "0")}`, 20 + (i % 977) * 1.5,
    i % 4 === 0 ? "each" : "", STAMP, STAMP];
}

async function insertRows(app, table, columns, count, row) {
  const BATCH = 500;
  for (let start = 0; start < count; start += BATCH) {
    const rows = [];
    for (let i = start; i < Math.min(count, start + BATCH); i++) rows.push(row(i));
    const marks = `(${columns.map(() => "?").join(", ")})`;
    await app.sql(`INSERT INTO ${table} (${columns.join(", ")}) VALUES ${rows.map(() => marks).join(", ")}`, rows.flat());
  }
}

async function writeBook(binary, environment, book) {
  const app = await startApp({ binary, waitForRoot: true, environment });
  try {
    await insertRows(app, "contacts", ["id", "display_name", "company_name", "email", "role", "created_at", "updated_at"],
      book.contacts, contactRow);
    await insertRows(app, "products", ["id", "name", "sku", "unit_price", "unit", "created_at", "updated_at"],
      book.products, productRow);
  } finally {
    await app.stop({ keepFiles: true });
  }
}

// ---- in the page --------------------------------------------------------------------

// Records the time stamp of the last click or key, and for every DOM change after it the
// time at which the frame that follows it had been rendered (a message posted from the
// animation frame's callback runs after that frame's style, layout and paint).
const RECORDER = `
  if (window.__pickerBench) return;
  const state = { input: null, lastChange: null, lastShown: null, changes: 0 };
  window.__pickerBench = state;
  const channel = new MessageChannel();
  let requested = 0;
  channel.port1.onmessage = () => { if (--requested === 0) state.lastShown = performance.now(); };
  const stamp = (event) => {
    const now = performance.now();
    const t = event.timeStamp > now - 5000 && event.timeStamp <= now ? event.timeStamp : now;
    state.input = t; state.lastChange = null; state.lastShown = null; state.changes = 0; state.trace = [];
  };
  window.addEventListener("pointerdown", stamp, true);
  window.addEventListener("keydown", stamp, true);
  new MutationObserver((records) => {
    // cmdk writes the list's measured height into a custom property no rule reads.
    if (records.every((r) => r.type === "attributes" && r.attributeName === "style" && r.target.hasAttribute("cmdk-list"))) return;
    state.lastChange = performance.now();
    state.changes++;
    if (state.trace && state.trace.length < 40) {
      const r = records[0], el = r.target.nodeType === 1 ? r.target : r.target.parentElement;
      state.trace.push(Math.round(state.lastChange - state.input) + " " + r.type + ":" + (r.attributeName ?? "") + " " +
        (el?.getAttribute("data-slot") ?? el?.tagName) + " x" + records.length);
    }
    state.lastShown = null;
    requested++;
    requestAnimationFrame(() => channel.port2.postMessage(0));
  }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });`;

const READ = `
  const s = window.__pickerBench;
  const popover = document.querySelector('[data-slot="popover-content"]');
  const items = popover ? [...popover.querySelectorAll('[cmdk-item]')] : [];
  return { trace: s.trace, input: s.input, lastChange: s.lastChange, lastShown: s.lastShown, changes: s.changes,
    open: !!popover, items: items.length, first: (items[0]?.querySelector("span") ?? items[0])?.textContent ?? null,
    empty: !!popover?.querySelector('[cmdk-empty]'), search: popover?.querySelector('[cmdk-input]')?.value ?? null };`;

/** Waits until the page has had no change for QUIET_MS; returns the input's answer time. */
async function answered(app, what) {
  const deadline = Date.now() + 30000;
  let last = null;
  let since = Date.now();
  for (;;) {
    await sleep(50);
    const s = await app.executeScript(READ);
    if (s.input !== null && s.lastChange !== null && s.lastShown !== null) {
      if (last && s.changes === last.changes && s.lastShown === last.lastShown) {
        if (Date.now() - since >= QUIET_MS) {
          if (process.env.PICKERS_TRACE) console.log(`    ${what}: ${(s.lastShown - s.input).toFixed(1)} ms; ${s.trace.join(" | ")}`);
          return { ms: s.lastShown - s.input, state: s };
        }
      } else {
        since = Date.now();
      }
      last = s;
    }
    if (Date.now() > deadline) throw new Error(`${what}: no answer within 30 s (${JSON.stringify(s).slice(0, 300)})`);
  }
}

const XKEY = { " ": "space" };

async function clickTrigger(app, selector) {
  const rect = await app.executeScript(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`, selector);
  await xdotool(["mousemove", "--window", app.mainWindow, String(rect[0]), String(rect[1]), "click", "1"]);
}

async function measurePicker(app, picker) {
  const result = { open: null, keys: [], typed: null, first: null, shown: null };
  await focusWindow(app.mainWindow);
  await clickTrigger(app, picker.trigger);
  const opened = await answered(app, `${picker.name} picker open`);
  if (!opened.state.open || !opened.state.items) throw new Error(`the ${picker.name} picker did not open with options`);
  result.open = opened.ms;
  for (const ch of picker.word) {
    await xdotool(["key", XKEY[ch] ?? ch]);
    const key = await answered(app, `${picker.name} key ${ch}`);
    result.keys.push(key.ms);
    result.first = key.state.first;
    result.shown = key.state.items;
    if (!key.state.search?.endsWith(ch)) throw new Error(`the search box shows ${JSON.stringify(key.state.search)}`);
  }
  // The same word again at 100 ms a key: from its last key to the list of the whole word.
  await xdotool(["key", "ctrl+a", "BackSpace"]);
  await answered(app, `${picker.name} clearing`);
  await xdotool(["type", "--delay", "100", "--", picker.word], { timeout: 20000 });
  const typed = await answered(app, `${picker.name} typed`);
  result.typed = typed.ms;
  if (typed.state.search !== picker.word) throw new Error(`typed at 100 ms a key the search box shows ${typed.state.search}`);
  if (typed.state.first !== result.first) {
    console.log(`  (${picker.name}: typed at 100 ms a key the first option is ${typed.state.first}, key by key ${result.first})`);
  }
  await xdotool(["key", "Escape"]);
  await answered(app, `${picker.name} close`);
  return result;
}

async function measureSession(binary, environment) {
  const app = await startApp({ binary, waitForRoot: true, environment });
  const rounds = [];
  try {
    await app.executeScript(RECORDER);
    for (let round = 0; round < ROUNDS; round++) {
      // A fresh form every round, as the sidebar's "New Invoice" opens one.
      await app.navigate("/");
      await app.waitForRoute("/");
      await app.navigate("/invoices/new");
      await app.waitForRoute("/invoices/new");
      for (const picker of PICKERS) await app.waitForSelector(picker.trigger);
      // Until the options have been read (the trigger shows nothing new after that).
      await sleep(1500);
      await app.waitForPaint();
      const byPicker = {};
      for (const picker of PICKERS) byPicker[picker.name] = await measurePicker(app, picker);
      rounds.push(byPicker);
    }
  } finally {
    await app.stop({ keepFiles: true });
  }
  return rounds;
}

// ---- figures ------------------------------------------------------------------------

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (ms) => (ms >= 100 ? ms.toFixed(0) : ms.toFixed(1));

function printTable(results, programs) {
  console.log(`== pickers on the invoice form: ms from the input event to the end of the frame showing its answer; ` +
    `median over ${SESSIONS} sessions × ${ROUNDS} rounds (keys: over every key of the word); goals: open ≤ 100, key ≤ 50 ` +
    "(on the large book)");
  const head = ["book", "picker", "program", "open", "key median", "key p90", "key max", "typed at 100 ms/key: last key",
    "first option after the word", "options drawn"];
  const lines = [];
  for (const book of BOOKS) {
    for (const picker of PICKERS) {
      for (const program of programs) {
        const rounds = results.get(`${book.name}|${program.name}`).map((r) => r[picker.name]);
        const keys = rounds.flatMap((r) => r.keys).sort((a, b) => a - b);
        lines.push([book.name, `${picker.name} "${picker.word}"`, program.name, fmt(median(rounds.map((r) => r.open))),
          fmt(median(keys)), fmt(keys[Math.min(keys.length - 1, Math.floor(keys.length * 0.9))]), fmt(keys[keys.length - 1]),
          fmt(median(rounds.map((r) => r.typed))), rounds[0].first?.replace(/\s+/g, " ").slice(0, 40) ?? "—",
          String(rounds[0].shown)]);
      }
    }
  }
  const widths = head.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const row = (cells) => cells.map((c, i) => (i < 3 || i > 7 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join("  ");
  console.log(row(head));
  for (const l of lines) console.log(row(l));
  // Which keys are the slow ones: each key of the word, median / slowest over the rounds.
  console.log("\nper key, median / slowest ms:");
  for (const book of BOOKS) {
    for (const picker of PICKERS) {
      for (const program of programs) {
        const rounds = results.get(`${book.name}|${program.name}`).map((r) => r[picker.name]);
        const perKey = [...picker.word].map((ch, k) => {
          const times = rounds.map((r) => r.keys[k]);
          return `${ch === " " ? "␣" : ch} ${fmt(median(times))}/${fmt(Math.max(...times))}`;
        });
        console.log(`${book.name.padEnd(32)} ${picker.name.padEnd(9)} ${program.name.padEnd(11)} ${perKey.join("  ")}`);
      }
    }
  }
}

async function main() {
  if (!process.env.DISPLAY) throw new Error("no DISPLAY: run under xvfb-run -a (bench/pickers/run.sh does)");
  const programs = [{ name: "this build", binary: path.join(BUILD, "vantrel") }];
  const compared = (process.env.COMPARE_WITH ?? "").split(":").filter(Boolean);
  compared.forEach((binary, i) => {
    const name = compared.length > 1 ? `compared ${i + 1}` : "compared";
    programs.push({ name, binary: path.resolve(binary) });
    console.log(`${name}: ${path.resolve(binary)}`);
  });
  for (const p of programs) if (!fs.existsSync(p.binary)) throw new Error(`${p.binary} is missing`);
  const results = new Map();
  for (const book of BOOKS) {
    const environment = await createTestEnvironment();
    try {
      await writeBook(programs[0].binary, environment, book);
      for (let session = 0; session < SESSIONS; session++) {
        // Taking turns, and the first program first in every other session: a slow moment of
        // the machine does not fall on one build only.
        const order = session % 2 ? [...programs].reverse() : programs;
        for (const program of order) {
          const key = `${book.name}|${program.name}`;
          results.set(key, [...(results.get(key) ?? []), ...(await measureSession(program.binary, environment))]);
        }
      }
    } finally {
      fs.rmSync(environment.root, { recursive: true, force: true });
    }
  }
  printTable(results, programs);
}

await main();
process.exit(0);
