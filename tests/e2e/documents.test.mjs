// Document previews and PDF saving on the real window: the sheet at the paper size of
// the settings, its rescaling with the window, and Download PDF through the native save
// dialog (cancel, the proposed name, another name, the button while saving); the lines
// the PDF keeps whole stay whole on the sheet.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { STAMP, clickAtCentre, recordFetches, seedContact, toastsShown } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };

const WORKED_LINES = [["Consulting", 2, 100, 10, 0], ["Licence", 1, 115, 0, 1]];

/** An invoice or quote at a 5 % document discount, by default with the worked example's
 *  lines ([description, quantity, price, line discount, inclusive]) for Acme. */
async function seedDocument(app, kind, { id, number, contactId = "c-acme", lines = WORKED_LINES, notes = "", terms = "" }) {
  const [table, dateColumn, parent] = kind === "invoice" ? ["invoices", "due_date", "invoice_id"] : ["quotes", "expiry_date", "quote_id"];
  await app.sql(
    `INSERT INTO ${table} (id, number, status, issue_date, ${dateColumn}, contact_id, discount_percent, notes, terms_and_conditions, created_at, updated_at) ` +
      "VALUES (?, ?, 'sent', '2026-03-05', '2026-04-04', ?, 5, ?, ?, ?, ?)",
    [id, number, contactId, notes, terms, STAMP, STAMP],
  );
  for (const [position, [description, quantity, price, discount, inclusive]] of lines.entries()) {
    await app.sql(
      `INSERT INTO line_items (id, ${parent}, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) ` +
        "VALUES (?, ?, ?, ?, ?, 15, ?, ?, ?, ?)",
      [`${id}-${position}`, id, description, quantity, price, inclusive, discount, position, STAMP],
    );
  }
}

async function seedBook(app) {
  await app.goto("/");
  await seedContact(app, "c-acme", "Acme Trading");
  await app.sql("UPDATE business_profile SET name = 'Karoo Works', bank_name = 'FNB', bank_account_number = '62000000001'");
}

/** The sheet as laid out: its own size, the scale applied, and what the backdrop offers. */
const sheet = (app) =>
  app.executeScript(`
    const sheet = document.querySelector('[data-preview="sheet"]');
    const backdrop = document.querySelector('[data-preview="backdrop"]');
    const box = sheet.getBoundingClientRect();
    return { width: sheet.offsetWidth, height: sheet.offsetHeight, shown: [box.width, box.height],
             left: box.left, top: box.top - backdrop.getBoundingClientRect().top,
             room: [backdrop.clientWidth, backdrop.clientHeight] };`);

const expectedScale = ({ width, height, room: [w, h] }) => Math.min((w - 48) / width, (h - 48) / height, 1);

async function assertFitted(app, what) {
  const s = await waitUntil(async () => {
    const now = await sheet(app);
    return Math.abs(now.shown[1] - now.height * expectedScale(now)) < 1 ? now : null;
  }, { message: `${what}: the sheet scaled to the window` });
  assert.ok(Math.abs(s.shown[0] - s.width * expectedScale(s)) < 1, `${what}: ${JSON.stringify(s)}`);
  assert.ok(s.top >= 23 && s.left >= 23, `${what}: at least 24 px to the edges: ${JSON.stringify(s)}`);
  return s;
}

const downloadButton = (app) =>
  app.executeScript(`return [...document.querySelectorAll("button")].find((b) => b.textContent.includes("Download PDF"))?.disabled ?? null`);

const pdfInfo = (file) => execFileSync("pdfinfo", [file], { encoding: "utf8" });

test("the preview shows the sheet at the paper size of the settings and rescales with the window", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedBook(app);
    await seedDocument(app, "invoice", { id: "inv-1", number: "INV-0001" });
    await seedDocument(app, "quote", { id: "q-1", number: "QUO-0001" });

    await app.goto("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV-0001 · A4", { exact: true });
    // Outside the layout: no sidebar.
    assert.equal(await app.executeScript('return document.querySelector("[data-sidebar], aside, nav") === null'), true);
    const a4 = await assertFitted(app, "A4 at 1280 x 800");
    assert.deepEqual([a4.width, a4.height], [794, 1123]);
    assert.ok(expectedScale(a4) < 1, "a window of 800 px shrinks the sheet");
    for (const text of ["Karoo Works", "#INV-0001", "R 305.90", "\u2212R 14.00", "Taxable Amount", "VAT (15%)", "Page 1 of 1", "62000000001"]) {
      await app.waitForText(text, { within: '[data-preview="sheet"]' });
    }
    await app.waitForText("Issued: 05 Mar 2026", { within: '[data-preview="sheet"]' });

    await app.resizeWindow(1500, 990);
    const larger = await assertFitted(app, "A4 at 1500 x 990");
    assert.ok(larger.shown[1] > a4.shown[1] + 100, `larger window, larger sheet: ${a4.shown} -> ${larger.shown}`);
    await app.resizeWindow(900, 600);
    await assertFitted(app, "A4 at 900 x 600");

    await app.clickByText("Back", { exact: true });
    await app.waitForRoute("/invoices/inv-1");

    // The page size as the settings page would store it.
    await app.sql("UPDATE app_settings SET pdf_page_size = 'LETTER'");
    await app.resizeWindow(1280, 800);
    await app.goto("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV-0001 · LETTER", { exact: true });
    const letter = await assertFitted(app, "LETTER");
    assert.deepEqual([letter.width, letter.height], [816, 1056]);

    await app.goto("/quotes/q-1/preview");
    await app.waitForText("Quote QUO-0001 · LETTER", { exact: true });
    const quote = await assertFitted(app, "quote, LETTER");
    assert.deepEqual([quote.width, quote.height], [816, 1056]);
    const heads = await app.executeScript(`return [...document.querySelectorAll('[data-preview="lines"] th')].map((th) => th.textContent)`);
    assert.deepEqual(heads, ["Description", "Qty", "Rate", "Amount"]);
    const totals = await app.executeScript(`return [...document.querySelectorAll('[data-preview="totals"] span')].map((s) => s.textContent)`);
    assert.deepEqual(totals, ["Subtotal", "R 280.00", "VAT (15%)", "R 39.90", "Discount", "-R 14.00", "Total", "R 305.90"]);

    // A size the settings page never offers prints, and shows, as A4.
    await app.sql("UPDATE app_settings SET pdf_page_size = 'A5'");
    await app.goto("/quotes/q-1/preview");
    await app.waitForText("Quote QUO-0001 · A4", { exact: true });
    assert.deepEqual((await sheet(app)).width, 794);

    // An unknown id stays on "Loading…".
    await app.goto("/invoices/nope/preview");
    await app.waitForText("Loading…", { exact: true });
  }));

test("Download PDF saves through the native save dialog: cancel, the proposed name, another name", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedBook(app);
    // A number with characters no file name may hold.
    await seedDocument(app, "invoice", { id: "inv-1", number: "INV/7:1" });
    const pdfsIn = (folder) => fs.readdirSync(folder).filter((name) => name.endsWith(".pdf"));

    await app.goto("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV/7:1 · A4", { exact: true });

    // ---- cancel: nothing written, nothing said; the button waits for the dialog -------
    assert.equal(await downloadButton(app), false);
    await app.clickByText("Download PDF", { exact: true });
    await app.waitForDialog();
    assert.equal(await downloadButton(app), true, "disabled while the dialog is open");
    await app.clickByText("Download PDF", { exact: true }).catch(() => {});
    assert.equal((await app.dialogs()).length, 1, "a second click opens no second dialog");
    await app.answerSaveDialog(null);
    // The button stays disabled until the save has ended, a write and its toast included.
    await waitUntil(async () => (await downloadButton(app)) === false, { message: "the button enabled again" });
    assert.deepEqual(await toastsShown(app), [], "no toast");
    assert.deepEqual([...pdfsIn(app.env.home), ...pdfsIn(app.env.outside)], []);

    // ---- the proposed name, in the dialog's own folder (the home folder) -----------------
    await app.clickByText("Download PDF", { exact: true });
    await app.acceptSaveDialog();
    const proposed = path.join(app.env.home, "INV-7-1.pdf");
    const bytes = await app.waitForFile(proposed);
    assert.equal(bytes.subarray(0, 5).toString("latin1"), "%PDF-");
    assert.match(pdfInfo(proposed), /Page size:\s+595.28 x 841.89 pts \(A4\)/);
    // The page's render writes streams poppler reads without complaint.
    const { stdout: text, stderr } = spawnSync("pdftotext", ["-raw", proposed, "-"], { encoding: "utf8" });
    assert.equal(stderr, "", "poppler reads the file without complaint");
    for (const line of ["Less: Discount (5%) -R 14.00", "Taxable Amount R 266.00", "Total Due R 305.90", "Karoo Works INV/7:1 Page 1 of 1"]) {
      assert.ok(text.includes(line), `${line} in:\n${text}`);
    }
    await app.waitForText("PDF saved — INV/7:1.pdf", { exact: true });
    await waitUntil(async () => (await downloadButton(app)) === false, { message: "the button enabled after the save" });

    // ---- another name, outside every file scope: the toast keeps the number ----------------
    await app.waitForNoText("PDF saved — INV/7:1.pdf", { timeout: 15000 });
    const renamed = path.join(app.env.outside, "for the client.pdf");
    await app.clickByText("Download PDF", { exact: true });
    await app.answerSaveDialog(renamed);
    const second = await app.waitForFile(renamed);
    assert.equal(second.subarray(0, 5).toString("latin1"), "%PDF-");
    assert.match(pdfInfo(renamed), /Pages:\s+1/);
    await app.waitForText("PDF saved — INV/7:1.pdf", { exact: true });
    assert.deepEqual(pdfsIn(app.env.outside), ["for the client.pdf"]);
  }));

// The render of a long document runs in a worker: the page shows that the PDF is being
// made, and answers and navigates meanwhile (a render on the page's thread would answer the
// dialog only once it had ended, and show nothing); the save goes on on another page.
test("a 1,500-line invoice's PDF is made while the page answers and says so; leaving the page keeps the save; the file is whole", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedBook(app);
    await seedDocument(app, "invoice", { id: "inv-long", number: "INV-1500", lines: [] });
    await app.sql(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) " +
        "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) " +
        "SELECT 'inv-long-' || i, 'inv-long', 'Delivery ' || i || ' of 1500', 1, 10, 15, 0, 0, i, ? FROM n",
      [STAMP],
    );
    await app.goto("/invoices/inv-long/preview");
    await app.waitForText("Invoice INV-1500 · A4", { exact: true });

    await app.clickByText("Download PDF", { exact: true });
    await app.acceptSaveDialog();
    const file = path.join(app.env.home, "INV-1500.pdf");
    await app.waitForText("Making PDF…", { exact: true, within: "[data-sonner-toast]", timeout: 30000 });
    assert.equal(fs.existsSync(file), false, "nothing written while the PDF is made");
    // Real X input: Back, while the PDF is made.
    await clickAtCentre(app, "div.fixed.inset-0 > div > button:first-child");
    await app.waitForRoute("/invoices/inv-long");
    // The click was taken while the render ran on: it has not ended, and the page says so.
    assert.deepEqual(
      await app.executeScript(`return [performance.getEntriesByName("pdf-render").length,
        [...document.querySelectorAll("[data-sonner-toast]")].map((t) => t.textContent.trim())]`),
      [0, ["Making PDF…"]],
    );

    const bytes = await app.waitForFile(file, { timeout: 180000 });
    assert.equal(bytes.subarray(0, 5).toString("latin1"), "%PDF-");
    const pages = Number(/Pages:\s+(\d+)/.exec(pdfInfo(file))[1]);
    assert.ok(pages >= 1500 / 40, `${pages} pages`);
    const { stdout: text, stderr } = spawnSync("pdftotext", ["-raw", file, "-"], { encoding: "utf8" });
    assert.equal(stderr, "", "poppler reads the file without complaint");
    // Every line once, in order, the last one too (a page starts with a form feed); the
    // totals and the footer end the file.
    const printed = [...text.matchAll(/^\f?Delivery (\d+) of 1500 1 R 10\.00 /gm)].map((match) => Number(match[1]));
    assert.deepEqual(printed, Array.from({ length: 1500 }, (_, i) => i + 1));
    const lastPage = text.split("\f")[pages - 1];
    for (const line of ["Total Due R 16,395.00", `Karoo Works INV-1500 Page ${pages} of ${pages}`]) {
      assert.ok(lastPage.includes(line), `${line} on the last page:\n${lastPage}`);
    }
    await app.waitForText("PDF saved — INV-1500.pdf", { exact: true });
    assert.equal(await app.route(), "/invoices/inv-long");
  }));

/** `count` lines of one rand each, exclusive at 15 %. */
const manyLines = (count) => Array.from({ length: count }, (_, index) => [`Item ${index + 1}`, 1, 10 + index, 0, 0]);

/** Where the sheet's body and footer lie, in the window's pixels, and whether the body
 *  was cut; the last text of the page row is looked up at its own centre. */
const sheetParts = (app) =>
  app.executeScript(`
    const sheet = document.querySelector('[data-preview="sheet"]');
    const part = (name) => sheet.querySelector('[data-preview="' + name + '"]');
    const box = (element) => element.getBoundingClientRect();
    const pageText = part("page-row").lastElementChild;
    const at = box(pageText);
    return {
      height: sheet.offsetHeight,
      scale: box(sheet).height / sheet.offsetHeight,
      sheetBottom: box(sheet).bottom,
      bodyBottom: box(part("body")).bottom,
      footerTop: box(part("footer")).top,
      footerBottom: box(part("footer")).bottom,
      clipped: part("body").scrollHeight > part("body").clientHeight,
      banking: part("banking") !== null,
      pageText: pageText.textContent,
      pageTextOnTop: pageText.contains(document.elementFromPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2)),
    };`);

test("the preview holds the footer at the sheet's bottom and clips the body, for 1, 12 and 40 lines on A4 and Letter", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedBook(app);
    await app.sql("UPDATE business_profile SET address_line1 = '12 Long Street', city = 'Cape Town', province = 'Western Cape', tax_number = '4123456789'");
    const terms = "Payment within thirty days of the invoice date.\nLate payments carry interest at the prime rate.";
    for (const count of [1, 12, 40]) {
      const extra = count > 1 ? { notes: "Thank you for your business.", terms } : {};
      await seedDocument(app, "invoice", { id: `inv-${count}`, number: `INV-${count}`, lines: manyLines(count), ...extra });
      await seedDocument(app, "quote", { id: `q-${count}`, number: `QUO-${count}`, lines: manyLines(count), ...extra });
    }

    for (const [size, height] of [["A4", 1123], ["LETTER", 1056]]) {
      await app.sql("UPDATE app_settings SET pdf_page_size = ?", [size]);
      for (const count of [1, 12, 40]) {
        for (const [kind, route, title] of [["invoice", `/invoices/inv-${count}/preview`, `Invoice INV-${count}`], ["quote", `/quotes/q-${count}/preview`, `Quote QUO-${count}`]]) {
          const what = `${kind}, ${count} lines, ${size}`;
          await app.goto(route);
          await app.waitForText(`${title} · ${size}`, { exact: true });
          await assertFitted(app, what);
          // The business's address and VAT number under its name.
          await app.waitForText("12 Long Street, Cape Town, Western Cape", { within: '[data-preview="business"]' });
          await app.waitForText("VAT: 4123456789", { within: '[data-preview="business"]' });
          const parts = await sheetParts(app);
          const shown = JSON.stringify(parts);
          assert.equal(parts.height, height, `${what}: the sheet never grows: ${shown}`);
          // The footer ends where the sheet's 52 px padding begins, whatever the body holds.
          assert.ok(Math.abs(parts.sheetBottom - 52 * parts.scale - parts.footerBottom) < 1.5, `${what}: footer at the bottom: ${shown}`);
          assert.ok(parts.bodyBottom <= parts.footerTop + 0.5, `${what}: the body ends above the footer: ${shown}`);
          assert.equal(parts.pageText, "Page 1 of 1");
          assert.ok(parts.pageTextOnTop, `${what}: "Page 1 of 1" is drawn: ${shown}`);
          assert.equal(parts.banking, kind === "invoice", `${what}: banking details on the invoice only`);
          if (count === 1) assert.equal(parts.clipped, false, `${what}: nothing to clip: ${shown}`);
          if (count === 40) assert.equal(parts.clipped, true, `${what}: the body is clipped: ${shown}`);
        }
      }
    }
  }));

/** pdffonts' rows as [name, type, encoding, embedded, subset, unicode]. */
const pdfFonts = (file) =>
  execFileSync("pdffonts", [file], { encoding: "utf8" })
    .split("\n")
    .slice(2)
    .filter((line) => line.trim() !== "")
    .map((line) => {
      const [name, type1, type2, encoding, emb, sub, uni] = line.trim().split(/\s+/);
      return [name, `${type1} ${type2}`, encoding, emb, sub, uni];
    });

/** The font files among what the page fetched since `recordFetches`. */
const fetchedFonts = (app) => app.executeScript(`return window.fetchedUrls.filter((url) => url.endsWith(".ttf"))`);

test("a document with names outside the standard faces saves with embedded fonts; one within them fetches none", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedBook(app);
    await seedContact(app, "c-olga", "Ольга Łódź");
    await seedDocument(app, "invoice", { id: "inv-1", number: "INV-0001" });
    const description = "Pierogi z Łodzi (ł, ś, ż) ≥ → ✓";
    await seedDocument(app, "invoice", { id: "inv-2", number: "INV-0002", contactId: "c-olga", lines: [[description, 1, 10, 0, 0]] });

    // ---- within WinAnsi: the standard faces, referenced by name; no font file fetched ------
    // Recorded from before the preview opens, which starts the PDF worker.
    await recordFetches(app);
    await app.navigate("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV-0001 · A4", { exact: true });
    await app.clickByText("Download PDF", { exact: true });
    await app.acceptSaveDialog();
    const plain = path.join(app.env.home, "INV-0001.pdf");
    await app.waitForFile(plain);
    await app.waitForText("PDF saved — INV-0001.pdf", { exact: true });
    assert.deepEqual(pdfFonts(plain).sort(), [
      ["Helvetica", "Type 1", "WinAnsi", "no", "no", "no"],
      ["Helvetica-Bold", "Type 1", "WinAnsi", "no", "no", "no"],
    ]);
    assert.deepEqual(await fetchedFonts(app), []);

    // ---- outside it: the embedded subsets, fetched from the executable's own files -------
    // In the same page, so that its record of fetches goes on.
    await app.navigate("/invoices/inv-2/preview");
    await app.waitForText("Invoice INV-0002 · A4", { exact: true });
    await app.waitForText(description, { within: '[data-preview="sheet"]' });
    await app.clickByText("Download PDF", { exact: true });
    await app.acceptSaveDialog();
    const embedded = path.join(app.env.home, "INV-0002.pdf");
    await app.waitForFile(embedded);
    await app.waitForText("PDF saved — INV-0002.pdf", { exact: true });
    const fonts = pdfFonts(embedded);
    for (const [name, ...rest] of fonts) {
      assert.match(name, /^[A-Z]{6}\+(LiberationSans|DejaVuSans)(-Bold)?$/);
      assert.deepEqual(rest, ["CID TrueType", "Identity-H", "yes", "yes", "yes"], name);
    }
    assert.deepEqual([...new Set(fonts.map(([name]) => name.slice(7).replace("-Bold", "")))].sort(), ["DejaVuSans", "LiberationSans"]);
    const { stdout: text, stderr } = spawnSync("pdftotext", ["-raw", embedded, "-"], { encoding: "utf8" });
    assert.equal(stderr, "", "poppler reads the file without complaint");
    for (const line of ["Ольга Łódź", `${description} 1 R 10.00 15% — R 10.00`]) assert.ok(text.includes(line), `${line} in:\n${text}`);
    assert.ok((await fetchedFonts(app)).some((name) => /^app:\/\/localhost\/assets\/LiberationSans-Regular-[\w-]{8}\.ttf$/.test(name)), "the font came from the build's files");
    // The CJK face's file is fetched only by a document with such text.
    assert.deepEqual(await app.executeScript(`return window.fetchedUrls.filter((url) => url.endsWith(".ttc"))`), []);
  }));

// The lines the PDF prints whole, each found by its text and counted by the line boxes
// of its text; and the party's column (under its label) ending before the dates' column.
const PREVIEW_LINE_PROBLEMS = `
const [texts, partyLabel] = arguments;
const sheet = document.querySelector('[data-preview="sheet"]');
const innermost = (text) => [...sheet.querySelectorAll("*")].find((el) => el.textContent === text && ![...el.children].some((c) => c.textContent === text));
const lineCount = (el) => {
  const tops = new Set();
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) tops.add(Math.round(r.top));
  }
  return tops.size;
};
const problems = [];
for (const text of texts) {
  const el = innermost(text);
  if (!el) problems.push(JSON.stringify(text) + " not shown");
  else if (lineCount(el) !== 1) problems.push(JSON.stringify(text) + " over " + lineCount(el) + " lines");
}
const party = innermost(partyLabel).parentElement.getBoundingClientRect();
const dates = innermost("Dates").parentElement.getBoundingClientRect();
if (party.right > dates.left + 0.5) problems.push("the name runs into the dates");
return problems;`;

test("the preview keeps the dates, Total Due and the banking labels on one line beside a long customer name, as the PDF does", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedBook(app);
    await app.sql("UPDATE business_profile SET bank_branch_code = '250655', bank_account_type = 'Cheque / Current'");
    await seedContact(app, "c-wca", "Western Cape Agricultural Cooperative Holdings and Distribution Services (Proprietary) Limited");
    await app.sql(
      "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, po_number, created_at, updated_at) " +
        "VALUES ('inv-wca', 'INV-0117', 'sent', '2026-12-17', '2027-01-16', 'c-wca', 'WCA-PO-2026/117', ?, ?)", [STAMP, STAMP]);
    await app.sql("INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, reference, created_at, updated_at) " +
        "VALUES ('q-wca', 'QUO-0117', 'sent', '2026-12-17', '2027-01-16', 'c-wca', 'WCA-RFQ-2026/117', ?, ?)", [STAMP, STAMP]);
    for (const [id, parent] of [["l-inv", "invoice_id"], ["l-quo", "quote_id"]]) {
      // The most a document can carry: a total of R 99,999,999.99 with its VAT.
      await app.sql(`INSERT INTO line_items (id, ${parent}, item_description, quantity, unit_price, tax_rate, created_at) VALUES (?, ?, 'Irrigation works', 1, 86956521.73, 15, ?)`,
        [id, parent === "invoice_id" ? "inv-wca" : "q-wca", STAMP]);
    }

    const documents = [
      ["/invoices/inv-wca/preview", "Invoice INV-0117 · A4", "Billed To",
        ["Issued: 17 Dec 2026", "Due: 16 Jan 2027", "PO: WCA-PO-2026/117", "Total Due", "Subtotal", "VAT (15%)", "Bank", "Account No.", "Branch Code", "Account Type"]],
      ["/quotes/q-wca/preview", "Quote QUO-0117 · A4", "Prepared For",
        ["Issued: 17 Dec 2026", "Valid Until: 16 Jan 2027", "Ref: WCA-RFQ-2026/117", "Subtotal", "VAT (15%)", "Total"]],
    ];
    for (const [route, title, partyLabel, lines] of documents) {
      await app.goto(route);
      await app.waitForText(title, { exact: true });
      await app.waitForText("R 99,999,999.99", { within: '[data-preview="totals"]' });
      await app.waitForPaint();
      assert.deepEqual(await app.executeScript(PREVIEW_LINE_PROBLEMS, lines, partyLabel), [], route);
    }
  }));
