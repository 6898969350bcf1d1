// PDF saving on the real window: invoices of 1, 5, 50, 500 and 1,500 lines, and a 50-line
// one with Polish and Cyrillic names (so printed in the embedded fonts), rendered to bytes
// in the PDF worker and written through the bridge (Download PDF, the save dialog answered
// with xdotool; the page's own User Timing entries give the times), each render beside the
// 5-line one as a ratio; and the write of 5 MB of bytes through the bridge. The render runs
// while the dialog is open, so beside the render and the write it prints the wait: from the
// dialog's answer to the file written, what the user waits for. While the 500-line one is
// made, scripts are run in the page one after another: their longest answer is the page's
// answer during a render.
// Usage: xvfb-run -a node bench/documents/pdf-bench.mjs [RUNS]    (VANTREL_BIN as for the tests)
import fs from "node:fs";
import path from "node:path";

import { STAMP, seedContact } from "../../tests/e2e/lib/flows.mjs";
import { waitUntil, withApp } from "../../tests/e2e/lib/index.mjs";

const RUNS = Number(process.argv[2] ?? process.env.PDF_BENCH_RUNS ?? 9);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const ms = (value) => `${value.toFixed(1).padStart(8)} ms`;

async function seedInvoice(app, id, number, lineCount, { contactId = "c-acme", phase = "Consulting, phase" } = {}) {
  await app.sql(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, created_at, updated_at) " +
      "VALUES (?, ?, 'sent', '2026-03-05', '2026-04-04', ?, 5, ?, ?)",
    [id, number, contactId, STAMP, STAMP],
  );
  await app.sql(
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) " +
      "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, discount_percent, sort_order, created_at) " +
      "SELECT ? || '-' || i, ?, ? || ' ' || (i + 1), 1 + i % 4, 100 + i, 15, CASE WHEN i % 3 THEN 0 ELSE 10 END, i, ? FROM n",
    [lineCount, id, id, phase, STAMP],
  );
}

const entries = (app, name) => app.executeScript("return performance.getEntriesByName(arguments[0]).map((e) => e.duration)", name);
const ends = (app, name) => app.executeScript("return performance.getEntriesByName(arguments[0]).map((e) => e.startTime + e.duration)", name);

/** Saves the invoice `runs` times through the dialog; returns render, write and wait times,
 *  and with `probe` the times scripts run in the page one after another took to answer
 *  from the dialog's answer to the file written. */
async function saveRepeatedly(app, id, number, runs, { probe = false } = {}) {
  await app.goto(`/invoices/${id}/preview`);
  await app.waitForText(`Invoice ${number} · A4`, { exact: true });
  const file = path.join(app.env.home, `${number}.pdf`);
  const answers = [];
  for (let run = 0; run < runs; run++) {
    fs.rmSync(file, { force: true });
    const before = (await entries(app, "pdf-write")).length;
    await app.clickByText("Download PDF", { exact: true });
    await app.acceptSaveDialog();
    if (probe) {
      const answered = performance.now();
      for (;;) {
        const start = performance.now();
        const writes = await app.executeScript('return performance.getEntriesByName("pdf-write").length');
        answers.push({ took: performance.now() - start, at: start - answered, run });
        if (writes > before) break;
      }
    }
    await waitUntil(async () => (await entries(app, "pdf-write")).length > before, { timeout: 300000, message: "the write" });
  }
  const answered = await ends(app, "pdf-dialog");
  const written = await ends(app, "pdf-write");
  const wait = written.map((end, run) => end - answered[run]);
  return { render: await entries(app, "pdf-render"), write: await entries(app, "pdf-write"), wait, bytes: fs.statSync(file).size, answers };
}

await withApp(null, { timeout: 600000 }, async (app) => {
  await app.goto("/");
  await seedContact(app, "c-acme", "Acme Trading");
  await app.sql("UPDATE business_profile SET name = 'Karoo Works', bank_name = 'FNB', bank_account_number = '62000000001'");
  for (const lines of [1, 5, 50, 500, 1500]) await seedInvoice(app, `inv-${lines}`, `INV-${String(lines).padStart(4, "0")}`, lines);
  // Names outside the standard faces' set: the document embeds its fonts.
  await seedContact(app, "c-lodz", "Ольга Łódź");
  await seedInvoice(app, "inv-50-embedded", "INV-0051", 50, { contactId: "c-lodz", phase: "Usługa, etap" });

  console.log(`== PDF saving in the page (median of ${RUNS} runs; the renderer loaded before the first)`);
  // A warm-up save loads the renderer's chunk; its time is printed on its own.
  const first = await saveRepeatedly(app, "inv-1", "INV-0001", 1);
  console.log(`first render, loading the renderer: ${ms(first.render[0])}   wait after the dialog ${ms(first.wait[0])}`);
  const invoices = [
    ["inv-1", "INV-0001", "1-line invoice"],
    ["inv-5", "INV-0005", "5-line invoice"],
    ["inv-50", "INV-0050", "50-line invoice"],
    ["inv-500", "INV-0500", "500-line invoice"],
    ["inv-1500", "INV-1500", "1,500-line invoice"],
    ["inv-50-embedded", "INV-0051", "50 lines, embedded"],
  ];
  let fiveLines;
  for (const [id, number, label] of invoices) {
    // Fresh page per invoice: drop the warm-up's entries but keep the loaded chunk cached.
    // The first save in a page starts its worker (which loads the renderer again); the
    // first of the embedded one also fetches the font files (once per worker).
    const runs = id === "inv-1500" ? Math.max(2, Math.round(RUNS / 3)) : RUNS;
    const { render, write, wait, bytes, answers } = await saveRepeatedly(app, id, number, runs + 1, { probe: id === "inv-500" });
    const r = median(render.slice(1));
    const w = median(write.slice(1));
    if (id === "inv-5") fiveLines = r;
    console.log(
      `${label.padEnd(18)} render ${ms(r)}${fiveLines ? ` (${(r / fiveLines).toFixed(1).padStart(5)} x 5 lines)` : "".padEnd(20)}   write ${ms(w)}   wait after the dialog ${ms(median(wait.slice(1)))}   ` +
        `(first render in the page ${ms(render[0])}; ${bytes} bytes${runs === RUNS ? "" : `; median of ${runs}`})`,
    );
    if (answers.length) {
      const longest = answers.reduce((a, b) => (b.took > a.took ? b : a));
      const slow = answers.filter((a) => a.took > 100).map((a) => `${a.took.toFixed(0)} ms at ${a.at.toFixed(0)} ms of save ${a.run + 1}`);
      console.log(
        `   the page's answer to a script while it is made: longest ${ms(longest.took)}, median ${ms(median(answers.map((a) => a.took)))} (${answers.length} scripts)` +
          (slow.length ? `; over 100 ms: ${slow.join(", ")}` : ""),
      );
    }
  }

  const target = path.join(app.env.home, "five-megabytes.bin");
  const times = await app.executeAsyncScript(
    `const [target, runs, done] = arguments;
     const bytes = new Uint8Array(5 * 1024 * 1024);
     for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 31) & 255;
     (async () => {
       const times = [];
       for (let run = 0; run < runs; run++) {
         const start = performance.now();
         await window.__webshell.invoke("plugin:fs|write_file", { path: target }, bytes);
         times.push(performance.now() - start);
       }
       return times;
     })().then(done, (error) => done({ error: String(error) }));`,
    target,
    RUNS,
  );
  if (times.error) throw new Error(times.error);
  if (fs.statSync(target).size !== 5 * 1024 * 1024) throw new Error("the 5 MB write is incomplete");
  console.log(`5 MB write through the bridge:  ${ms(median(times))}`);
});
