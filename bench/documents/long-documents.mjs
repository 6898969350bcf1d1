// Long invoices in the real window: invoices of 5, 100, 300 and 1,000 lines (written
// through the SQL plugin), and for each
//  - open: the invoice's edit form, detail page and preview, each loaded as a fresh page
//    on its route, until every line is on screen: from the navigation's start to the end
//    of the frame that first holds all of them; each page of each round opens an invoice
//    of its own;
//  - key: a text typed at 12 keys a second (`xdotool type --delay 83`, real X keys) at the
//    end of the Description of the form's middle line: each key's time from its event's
//    own time stamp to the end of the frame that shows it (bench/lib/key-latency.mjs),
//    and whether every key arrived.
// Each figure is printed beside the 5-line figure of the same build in the same run, as a
// ratio. COMPARE_WITH=<another vantrel> measures a second build too, the builds'
// sessions taking turns (each session starts the program afresh on a new book).
//
// Usage (under X): node bench/documents/long-documents.mjs [--sessions N] [--rounds N] [--sizes 5,100,300,1000] [--in-app]
//   (BUILD_DIR, default build). --in-app: each page is opened from the dashboard by an
//   in-page navigation, as the app's links do, instead of loaded as a fresh page.
//   OPEN_PHASES=1 prints each open with its script part; TYPING_HANDLING=1 each text's
//   median handling time (keydown to the end of its input handlers) beside its latency.
import path from "node:path";
import { fileURLToPath } from "node:url";

import { startApp, waitUntil } from "../../tests/e2e/lib/index.mjs";
import { focusWindow, xdotool } from "../../tests/e2e/lib/native.mjs";
import { RECORD_KEYS, clickOn, median, p90, recordedKeys } from "../lib/key-latency.mjs";
import { seedInvoice } from "../lib/seed-invoice.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.resolve(here, "..", "..");
const args = process.argv.slice(2);
const argValue = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const SESSIONS = Number(argValue("--sessions", 1));
const ROUNDS = Number(argValue("--rounds", 3));
const SIZES = argValue("--sizes", "5,100,300,1000").split(",").map(Number);
const TEXT = " kiln dried, planed";
const IN_APP = args.includes("--in-app");

const compared = (process.env.COMPARE_WITH ?? "").split(":").filter(Boolean);
const builds = [
  { name: "this build", binary: path.resolve(REPO, process.env.BUILD_DIR || "build", "vantrel") },
  ...compared.map((binary, i) => ({ name: compared.length === 1 ? "compared" : `compared ${i + 1}`, binary: path.resolve(binary) })),
];

const PAGES = [
  { name: "form", route: (id) => `/invoices/${id}/edit`, rows: "[data-line-index]" },
  { name: "detail", route: (id) => `/invoices/${id}`, rows: "[data-line-id]" },
  { name: "preview", route: (id) => `/invoices/${id}/preview`, rows: '[data-preview="lines"] tbody tr' },
];

const description = (n) => `Line ${n} of the statement`;

// Once `count` rows match: the time from the navigation's start to the end of the frame
// that first shows them, and to that frame's start (the page's script done, its style,
// layout and paint not yet). With IN_APP the script first navigates in the page as a link
// does, from the moment it runs; otherwise the page was loaded afresh and the times are
// from its navigation's start (the page's time origin).
const OPEN = `
  const [route, rows, count, done] = arguments;
  const start = route ? performance.now() : 0;
  if (route) {
    history.pushState(null, "", route);
    dispatchEvent(new PopStateEvent("popstate", { state: null }));
  }
  const check = () => {
    if (document.querySelectorAll(rows).length < count) return requestAnimationFrame(check);
    // The frame's callbacks run before its style, layout and paint.
    const script = performance.now() - start;
    requestAnimationFrame(() => setTimeout(() => done({ ms: performance.now() - start, script })));
  };
  check();`;

async function openPage(app, page, id, lines) {
  if (!IN_APP) {
    await app.driver.get(app.url(page.route(id)));
    return app.executeAsyncScript(OPEN, null, page.rows, lines);
  }
  await app.navigate("/");
  await waitUntil(() => app.executeScript(`return !document.querySelector("[data-line-index], [data-line-id], [data-preview]")`),
    { timeout: 60000, message: "the page before left" });
  await app.waitForPaint();
  return app.executeAsyncScript(OPEN, page.route(id), page.rows, lines);
}

/** Types TEXT at the end of the middle line's Description; the keys' latencies and whether all arrived. */
async function typeIntoLine(app, lines) {
  const line = Math.floor(lines / 2);
  const selector = `[data-line-index="${line}"] [data-col="description"]`;
  await app.executeScript(RECORD_KEYS, selector);
  // TYPING_PREPARE: a script run on the field before it is typed into (to try a change).
  if (process.env.TYPING_PREPARE) await app.executeScript(process.env.TYPING_PREPARE, selector);
  await clickOn(app, selector);
  await waitUntil(() => app.executeScript("return document.activeElement === document.querySelector(arguments[0])", selector), { message: "the description focused" });
  await xdotool(["key", "End"]);
  await app.executeScript("window.__typing.keys.length = 0");
  await xdotool(["type", "--delay", "83", "--", TEXT], { timeout: 120000 });
  const expected = description(line) + TEXT;
  let typed = "";
  try {
    await waitUntil(async () => (typed = await app.executeScript("return document.querySelector(arguments[0]).value", selector)) === expected,
      { timeout: 60000, message: "the typed text" });
  } catch {
    // Reported below.
  }
  const { latency, handling } = await recordedKeys(app, { timeout: 120000 });
  if (process.env.TYPING_HANDLING) console.error(`    ${lines} lines: handling median ${median(handling).toFixed(1)} ms, latency median ${median(latency).toFixed(0)} ms`);
  return { latency, whole: typed === expected };
}

async function session(build, results) {
  const app = await startApp({ binary: build.binary, waitForRoot: true, sessionTimeout: 60000 });
  try {
    await app.driver.manage().setTimeouts({ script: 300000 });
    await focusWindow(app.mainWindow);
    // Round 0 warms up (the pages' chunks, the first reads) and is not counted.
    for (let round = 0; round <= ROUNDS; round++) {
      for (const lines of SIZES) {
        const ids = {};
        for (const page of PAGES) {
          const id = `bench-${round}-${lines}-${page.name}`;
          ids[page.name] = id;
          await seedInvoice(app, {
            id,
            number: `LONG-${round}-${lines}-${page.name}`,
            status: "draft",
            customer: `Customer ${id}`,
            lines: Array.from({ length: lines }, (_, n) => [description(n), 1 + (n % 7), 10 + (n % 13) * 2.5]),
          });
        }
        const figures = (results[build.name][lines] ??= { form: [], detail: [], preview: [], keys: [], lost: 0 });
        for (const page of PAGES) {
          const { ms, script } = await openPage(app, page, ids[page.name], lines);
          if (process.env.OPEN_PHASES) console.error(`    ${build.name} ${lines} ${page.name}: ${ms.toFixed(0)} ms, script ${script.toFixed(0)} ms`);
          if (page.name === "form") {
            await app.waitForPaint();
            const { latency, whole } = await typeIntoLine(app, lines);
            if (round > 0) {
              figures.keys.push(...latency);
              if (!whole) figures.lost++;
            }
          }
          if (round > 0) figures[page.name].push(ms);
        }
      }
    }
  } finally {
    await app.stop();
  }
}

const results = Object.fromEntries(builds.map((b) => [b.name, {}]));
for (let s = 0; s < SESSIONS; s++) {
  for (const build of builds) {
    console.error(`session ${s + 1}/${SESSIONS}: ${build.name} (${build.binary})`);
    await session(build, results);
  }
}

const fixed = (x, digits = 0) => (Number.isFinite(x) ? x.toFixed(digits) : "–");
console.log(`\n== long invoices (${SESSIONS} session(s) × ${ROUNDS} rounds a build; pages opened ${IN_APP ? "in the app" : "afresh"}; ms medians, ratio to the 5-line figure of the same build)`);
console.log("build        lines   form open        detail open      preview open     key median       key p90          keys lost");
for (const build of builds) {
  const base = results[build.name][SIZES[0]];
  const ref = { form: median(base.form), detail: median(base.detail), preview: median(base.preview), key: median(base.keys), p90: p90(base.keys) };
  for (const lines of SIZES) {
    const f = results[build.name][lines];
    const cell = (value, reference) => `${fixed(value).padStart(6)} (${fixed(value / reference, 1).padStart(5)} x)`.padEnd(17);
    console.log(`${build.name.padEnd(12)} ${String(lines).padStart(5)}   ` +
      cell(median(f.form), ref.form) + cell(median(f.detail), ref.detail) + cell(median(f.preview), ref.preview) +
      cell(median(f.keys), ref.key) + cell(p90(f.keys), ref.p90) + `${f.lost} of ${f.form.length} texts`);
  }
}
process.exit(0);
