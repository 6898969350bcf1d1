// Documents a bookkeeper can send, on the real window: a VAT vendor's invoice whose
// figures add up to the cent on the detail page, in the list, in the preview and in the
// saved PDF, headed TAX INVOICE (INVOICE without a VAT number); words printed as typed,
// with no added hyphen; Japanese names printed as typed; signs only the CJK face has and
// letters only one weight of a face has printed as typed, with no CJK letter beside
// them; an emoji refused before the save dialog opens.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import path from "node:path";
import { test } from "node:test";

import { STAMP, recordFetches, seedContact, totalsBox } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };

// A South African VAT vendor at 15 %, prices excluding VAT.
const WORKED = [["Site survey", 4, 850], ["Engineering hours", 18.5, 1234.56], ["Courier", 1.5, 99.95]];
const WORKED_LINE_AMOUNTS = ["3400.00", "22839.36", "149.93"];

async function seedInvoice(app, { id, number, contactId, lines }) {
  await app.sql(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
      "VALUES (?, ?, 'sent', '2026-03-05', '2026-04-04', ?, ?, ?)",
    [id, number, contactId, STAMP, STAMP],
  );
  for (const [position, [description, quantity, price]] of lines.entries()) {
    await app.sql(
      "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) " +
        "VALUES (?, ?, ?, ?, ?, 15, 0, 0, ?, ?)",
      [`${id}-${position}`, id, description, quantity, price, position, STAMP],
    );
  }
}

async function seedVendor(app, taxNumber) {
  await app.goto("/");
  await app.sql("UPDATE business_profile SET name = 'Karoo Works', tax_number = ?, address_line1 = '1 Long Street', city = 'Cape Town'", [taxNumber]);
  await seedContact(app, "c-acme", "Acme Trading");
}

/** "R 26,389.29" → 2638929: the cents of a printed amount, whatever the separators. */
const cents = (text) => Number(String(text).replace(/[^0-9]/g, ""));
const sum = (values) => values.reduce((total, value) => total + value, 0);
const squeeze = (text) => text.replace(/\s+/g, "");

/** Saves the preview's document under its proposed name and returns its text as lines. */
async function savePdf(app, number) {
  await app.clickByText("Download PDF", { exact: true });
  await app.acceptSaveDialog();
  const file = path.join(app.env.home, `${number}.pdf`);
  await app.waitForFile(file);
  await app.waitForText(`PDF saved — ${number}.pdf`, { exact: true });
  const { stdout, stderr } = spawnSync("pdftotext", ["-raw", file, "-"], { encoding: "utf8" });
  assert.equal(stderr, "", "poppler reads the file without complaint");
  return { file, lines: stdout.split("\n").map((line) => line.trim()).filter(Boolean) };
}

/** The amount at the end of the PDF line that starts with `start`. */
function pdfAmount(lines, start) {
  const line = lines.find((l) => l.startsWith(start));
  assert.ok(line, `a line "${start} …" in:\n${lines.join("\n")}`);
  return cents(line.slice(line.lastIndexOf("R ")));
}

test("the VAT vendor's worked invoice adds up to the cent on the detail page, the list, the preview and the PDF, headed TAX INVOICE", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedVendor(app, "4123456789");
    await seedInvoice(app, { id: "inv-1", number: "INV-0001", contactId: "c-acme", lines: WORKED });
    const expected = { subtotal: 2638929, vat: 395839, total: 3034768 };

    // ---- detail page -----------------------------------------------------------------------
    await app.goto("/invoices/inv-1");
    await app.waitForText("Engineering hours");
    const detailLines = await app.executeScript(
      `return [...document.querySelectorAll("tr[data-line-id]")].map((row) => row.children[3].textContent.trim())`);
    assert.deepEqual(detailLines.map(cents), WORKED_LINE_AMOUNTS.map(cents));
    const box = Object.fromEntries(await totalsBox(app, '[data-totals="document"]'));
    assert.equal(cents(box["Subtotal (excl. VAT)"]), expected.subtotal);
    assert.equal(cents(box.VAT), expected.vat);
    assert.equal(cents(box["Total Due"]), expected.total);
    assert.equal(sum(detailLines.map(cents)), cents(box["Subtotal (excl. VAT)"]), "the lines add up to the Subtotal");
    assert.equal(cents(box["Taxable Amount"]) + cents(box.VAT), cents(box["Total Due"]), "Taxable plus VAT is the Total");

    // ---- list ----------------------------------------------------------------------------
    await app.goto("/invoices");
    await app.waitForText("INV-0001");
    const listed = await app.executeScript(
      `return [...document.querySelectorAll("tbody tr")].find((row) => row.textContent.includes("INV-0001")).textContent`);
    assert.ok(listed.includes("R 30,347.68"), listed);

    // ---- preview -------------------------------------------------------------------------
    await app.goto("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV-0001 · A4", { exact: true });
    const preview = await app.executeScript(`
      const sheet = document.querySelector('[data-preview="sheet"]');
      const amounts = [...sheet.querySelectorAll('[data-preview="lines"] tbody tr')].map((row) => row.lastElementChild.textContent);
      const totals = [...sheet.querySelectorAll('[data-preview="totals"] .flex')].map((row) => [row.firstElementChild.textContent, row.lastElementChild.textContent]);
      // An amount drawn on one line has one box; one broken at its separator has two.
      const boxes = [...sheet.querySelectorAll('[data-preview="totals"] [data-money], [data-preview="lines"] td')].map((el) => el.getClientRects().length);
      return { heading: sheet.querySelector('[data-preview="heading"]').textContent, amounts, totals, boxes };`);
    assert.equal(preview.heading, "TAX INVOICE");
    assert.deepEqual(preview.amounts.map(cents), WORKED_LINE_AMOUNTS.map(cents));
    const shown = Object.fromEntries(preview.totals);
    assert.deepEqual([cents(shown.Subtotal), cents(shown["VAT (15%)"]), cents(shown["Total Due"])], [expected.subtotal, expected.vat, expected.total]);
    assert.equal(sum(preview.amounts.map(cents)), cents(shown.Subtotal));
    assert.ok(preview.boxes.every((n) => n === 1), `every amount on one line: ${preview.boxes}`);

    // ---- PDF -----------------------------------------------------------------------------
    const { lines } = await savePdf(app, "INV-0001");
    assert.ok(lines.some((line) => squeeze(line) === "TAXINVOICE"), lines.join("\n"));
    const pdfLines = WORKED.map(([description]) => pdfAmount(lines, `${description} `));
    assert.deepEqual(pdfLines, WORKED_LINE_AMOUNTS.map(cents));
    const [subtotal, vat, total] = [pdfAmount(lines, "Subtotal "), pdfAmount(lines, "VAT (15%) "), pdfAmount(lines, "Total Due ")];
    assert.deepEqual([subtotal, vat, total], [expected.subtotal, expected.vat, expected.total]);
    assert.equal(sum(pdfLines), subtotal, "the printed lines add up to the printed Subtotal");
    assert.equal(subtotal + vat, total, "Subtotal plus VAT is the printed Total");

    // ---- without a VAT number the same invoice is headed INVOICE -------------------------
    await app.sql("UPDATE business_profile SET tax_number = ''");
    await app.goto("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV-0001 · A4", { exact: true });
    assert.equal(await app.executeScript(`return document.querySelector('[data-preview="heading"]').textContent`), "INVOICE");
    await app.sql("UPDATE invoices SET number = 'INV-0002' WHERE id = 'inv-1'");
    await app.goto("/invoices/inv-1/preview");
    await app.waitForText("Invoice INV-0002 · A4", { exact: true });
    const plain = await savePdf(app, "INV-0002");
    assert.ok(plain.lines.some((line) => squeeze(line) === "INVOICE"), plain.lines.join("\n"));
    assert.ok(!plain.lines.some((line) => squeeze(line).includes("TAXINVOICE")), plain.lines.join("\n"));
  }));

test("a Japanese customer and line print as typed, a long description wraps with no added hyphen, and an emoji is refused before the dialog", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedVendor(app, "4123456789");
    await seedContact(app, "c-yamada", "山田商事株式会社");
    const japanese = "東京本社 事務用品";
    const long =
      "Quarterly consultation services regarding extraordinary circumstances of the implementation architecture, well-known and re-examined";
    await seedInvoice(app, { id: "inv-jp", number: "INV-0010", contactId: "c-yamada", lines: [[japanese, 2, 100], [long, 1, 50]] });

    // What the page fetches from now on, the PDF worker the preview starts included: the
    // CJK face's file comes with this document.
    await recordFetches(app);
    await app.navigate("/invoices/inv-jp/preview");
    await app.waitForText("Invoice INV-0010 · A4", { exact: true });
    await app.waitForText("山田商事株式会社", { within: '[data-preview="sheet"]' });
    const { file, lines } = await savePdf(app, "INV-0010");
    const fetched = await app.executeScript("return window.fetchedUrls");
    assert.ok(fetched.some((url) => /\/assets\/wqy-microhei-[\w-]{8}\.ttc$/.test(url)), fetched.join("\n"));
    assert.ok(lines.includes("山田商事株式会社"), lines.join("\n"));
    assert.ok(lines.some((line) => line.startsWith(`${japanese} 2 R 100.00`)), lines.join("\n"));
    const fonts = execFileSync("pdffonts", [file], { encoding: "utf8" });
    assert.match(fonts, /[A-Z]{6}\+WenQuanYiMicroHei/);
    // The only hyphens at a line's end are the typed ones; every long word is whole.
    for (const line of lines.filter((l) => l.endsWith("-"))) assert.match(line, /(well|re)-$/, lines.join("\n"));
    const words = lines.join(" ").split(/\s+/);
    for (const word of ["consultation", "extraordinary", "circumstances", "implementation"]) assert.ok(words.includes(word), `${word} whole in:\n${lines.join("\n")}`);

    // ---- an emoji no font of the PDF has: refused, and no dialog opens -------------------
    await seedContact(app, "c-party", "Party 🎈 Supplies");
    await seedInvoice(app, { id: "inv-emoji", number: "INV-0011", contactId: "c-party", lines: [["Balloons", 10, 2]] });
    await app.goto("/invoices/inv-emoji/preview");
    await app.waitForText("Invoice INV-0011 · A4", { exact: true });
    await app.clickByText("Download PDF", { exact: true });
    await app.waitForText("Cannot print these characters in a PDF. Customer: 🎈", { exact: true });
    await waitUntil(() =>
      app.executeScript(`return [...document.querySelectorAll("button")].find((b) => b.textContent.includes("Download PDF"))?.disabled === false`),
    { message: "the button usable again" });
    assert.deepEqual(await app.dialogs(), [], "no save dialog opened");
  }));

test("signs only the CJK face has, and letters only one weight has, print as typed without a CJK letter beside them", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedVendor(app, "4123456789");
    // The customer prints bold, the lines regular. 𝖠 (mathematical sans-serif A) is only in
    // the regular DejaVu face, 𝗕 (its bold) only in the bold one.
    await seedContact(app, "c-sato", "Sato ㈱ 𝖠rchitects");
    const lines = [["Floor tiling 45 ㎡", 45, 100], ["Stone 12 ㎏ 𝗕lock", 1, 50]];
    await seedInvoice(app, { id: "inv-signs", number: "INV-0020", contactId: "c-sato", lines });

    await app.goto("/invoices/inv-signs/preview");
    await app.waitForText("Invoice INV-0020 · A4", { exact: true });
    await app.waitForText("Sato ㈱ 𝖠rchitects", { within: '[data-preview="sheet"]' });
    const { file, lines: printed } = await savePdf(app, "INV-0020");
    assert.ok(printed.includes("Sato ㈱ 𝖠rchitects"), printed.join("\n"));
    assert.ok(printed.some((line) => line.startsWith("Floor tiling 45 ㎡ 45 R 100.00")), printed.join("\n"));
    assert.ok(printed.some((line) => line.startsWith("Stone 12 ㎏ 𝗕lock 1 R 50.00")), printed.join("\n"));
    const fonts = execFileSync("pdffonts", [file], { encoding: "utf8" });
    assert.match(fonts, /[A-Z]{6}\+WenQuanYiMicroHei/, "the CJK face came in for the signs alone");
  }));
