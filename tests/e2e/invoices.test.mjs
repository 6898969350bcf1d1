// Invoices on the real window: create with the worked-example lines, edit, Mark Paid
// through the native Yes/No box, void through its dialog, the status tabs, and the CSV
// export through the native save dialog, compared byte for byte, also of 250,000 invoices.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { STAMP, buttonsShown, enterWorkedLines, fieldValue, pick, seedContact, seedLicence, statusShown, totalsBox, typeOver, workedTotals } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };
async function seedInvoice(app, { id, number, status, contactId, issueDate, poNumber = "", reference = "", lines }) {
  await app.sql(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, po_number, reference, created_at, updated_at) " +
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    [id, number, status, issueDate, issueDate, contactId, poNumber, reference, STAMP, STAMP],
  );
  for (const [position, [quantity, price]] of lines.entries()) {
    await app.sql(
      "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
        "VALUES (?, ?, 'Seeded', ?, ?, 15, ?, ?)",
      [`${id}-line-${position}`, id, quantity, price, position, STAMP],
    );
  }
}

const value = fieldValue;
const buttons = (app) => buttonsShown(app, ["Preview", "Mark Paid", "Edit", "Void"]);
const invoiceByNumber = async (app, number) => (await app.sql("SELECT * FROM invoices WHERE number = ?", [number]))[0];

test("an invoice is created, edited, marked paid, voided and exported", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await seedLicence(app);

    // ---- create: the worked example ------------------------------------------------
    await app.goto("/invoices/new");
    await waitUntil(async () => (await value(app, "#invoice-number")) === "INV-0001", { message: "the proposed number" });
    await app.waitForSelector('[data-line-index="0"]');
    assert.equal(await value(app, '[data-line-index="0"] [data-col="tax-rate"]'), "15");
    // The price includes VAT only through the product: the picker sets the flag.
    await enterWorkedLines(app);
    assert.equal(await value(app, '[data-line-index="1"] [data-col="description"]'), "Licence");
    await typeOver(app, '[data-col="doc-discount"]', "5");
    assert.deepEqual(await totalsBox(app, '[data-totals="editor"]'), workedTotals("Total", "Discount%"));

    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    const created = await invoiceByNumber(app, "INV-0001");
    assert.ok(created, "the invoice was stored");
    await waitUntil(async () => (await app.route()) === `/invoices/${created.id}`, { message: "the detail page" });
    await app.waitForText("Total Due");
    assert.deepEqual(await totalsBox(app, '[data-totals="document"]'), workedTotals("Total Due"));
    assert.deepEqual(await buttons(app), ["Preview", "Mark Paid", "Edit", "Void"]);
    const stored = await app.sql("SELECT item_description, is_tax_inclusive, sort_order FROM line_items WHERE invoice_id = ? ORDER BY sort_order", [created.id]);
    assert.deepEqual(stored, [
      { item_description: "Consulting", is_tax_inclusive: 0, sort_order: 0 },
      { item_description: "Licence", is_tax_inclusive: 1, sort_order: 1 },
    ]);
    assert.deepEqual(await app.sql("SELECT invoice_next_number AS n FROM business_profile"), [{ n: 2 }]);
    assert.equal(created.discount_percent, 5);

    // ---- edit ------------------------------------------------------------------------
    await app.clickByText("Edit", { exact: true, within: '[data-slot="button"]' });
    await app.waitForText("Edit INV-0001");
    await waitUntil(async () => (await value(app, '[data-line-index="1"] [data-col="description"]')) === "Licence", { message: "the stored lines" });
    await typeOver(app, "#invoice-reference", "REF-7");
    await app.clickByText("Save Changes", { exact: true });
    await app.waitForText("Invoice updated");
    await app.waitForText("REF-7", { within: '[data-field="Reference"]' });
    assert.equal((await invoiceByNumber(app, "INV-0001")).reference, "REF-7");

    // An edit form read shortly before the payment must show the payment afterwards.
    await app.clickByText("Edit", { exact: true, within: '[data-slot="button"]' });
    await app.waitForText("Edit INV-0001");
    await app.clickByText("Back", { exact: true });
    await app.waitForText("Total Due");

    // ---- Mark Paid: No, then Yes -------------------------------------------------------
    await app.recordConfirmAnswers();
    await app.clickByText("Mark Paid", { exact: true });
    await app.answerQuestion(false);
    // The page has its No, and the button stays disabled from the click until the handler has ended.
    assert.deepEqual(await app.waitForConfirmAnswers(1), [false]);
    await waitUntil(() => app.executeScript(
      `return [...document.querySelectorAll("button")].find((b) => b.textContent.includes("Mark Paid"))?.disabled === false`), { message: "the Mark Paid button enabled again" });
    assert.equal((await invoiceByNumber(app, "INV-0001")).status, "draft");
    assert.equal(await statusShown(app), "draft");

    await app.clickByText("Mark Paid", { exact: true });
    await app.answerQuestion(true);
    await app.waitForText("Invoice marked as paid");
    await waitUntil(async () => (await statusShown(app)) === "paid", { message: "the paid badge" });
    await app.waitForSelector('[data-field="Paid"]');
    assert.deepEqual(await buttons(app), ["Preview", "Edit"]);
    const paid = await invoiceByNumber(app, "INV-0001");
    assert.equal(paid.paid_at, paid.updated_at);

    await app.clickByText("Edit", { exact: true, within: '[data-slot="button"]' });
    await app.waitForText("Edit INV-0001");
    await waitUntil(async () =>
      (await app.executeScript('return document.querySelector("#invoice-status").textContent.trim()')) === "paid", { message: "the paid status in the form" });
    await app.clickByText("Back", { exact: true });
    await app.waitForText("Total Due");

    // ---- void through its dialog ---------------------------------------------------------
    await seedContact(app, "c-smith", "Smith, Jones");
    await seedInvoice(app, { id: "inv-2", number: "INV-0002", status: "sent", contactId: "c-acme", issueDate: "2001-02-03", lines: [[1, 50]] });
    await seedInvoice(app, {
      id: "inv-3", number: "INV-0003", status: "sent", contactId: "c-smith", issueDate: "2000-01-01",
      poNumber: "PO\r9", reference: 'A "B"', lines: [[1, 100]],
    });
    await app.navigate("/invoices/inv-2");
    await waitUntil(async () => (await statusShown(app)) === "sent", { message: "the sent invoice" });
    assert.deepEqual(await buttons(app), ["Preview", "Mark Paid", "Edit", "Void"]);

    await app.clickByText("Void", { exact: true, within: '[data-slot="button"]' });
    const dialog = '[data-slot="alert-dialog-content"]';
    await app.waitForText("Void invoice INV-0002?", { within: dialog });
    await app.waitForText("This action cannot be undone.", { within: dialog });
    await app.clickByText("Cancel", { exact: true, within: dialog });
    await app.waitForNoText("Void invoice INV-0002?");
    assert.equal((await invoiceByNumber(app, "INV-0002")).status, "sent");

    await app.clickByText("Void", { exact: true, within: '[data-slot="button"]' });
    await app.clickByText("Yes, void this invoice", { exact: true, within: dialog });
    await app.waitForText("Invoice voided");
    await waitUntil(async () => (await statusShown(app)) === "void", { message: "the void badge" });
    assert.deepEqual(await buttons(app), ["Preview"]);

    // ---- the list and its tabs -------------------------------------------------------
    await app.clickByText("Invoices", { exact: true, within: "a" });
    await app.waitForText("INV-0001");
    const rows = () =>
      app.executeScript(`return [...document.querySelectorAll("tr[data-invoice-id]")].map((tr) =>
        [tr.cells[0].textContent, tr.querySelector('[data-col="total"]').textContent, tr.querySelector('[data-col="outstanding"]').textContent]);`);
    // The list shows what is due after the document discount; a paid invoice owes nothing.
    assert.deepEqual(await rows(), [["INV-0001", "R 305.90", "—"], ["INV-0003", "R 115.00", "R 115.00"]]);
    await app.clickByText("Void", { exact: true, within: '[data-slot="tabs-trigger"]' });
    await waitUntil(async () => JSON.stringify((await rows()).map((r) => r[0])) === '["INV-0002"]', { message: "the void tab" });
    await app.clickByText("All", { exact: true, within: '[data-slot="tabs-trigger"]' });
    await waitUntil(async () => (await rows()).length === 2, { message: "the all tab" });

    // ---- CSV through the native save dialog ------------------------------------------------
    const target = path.join(app.env.documents, "invoices.csv");
    await app.clickByText("Export CSV", { exact: true });
    await app.answerSaveDialog(null);
    // "Exporting…" lasts until the export has ended, a write included.
    await app.waitForText("Export CSV", { exact: true, within: '[data-slot="button"]' });
    assert.deepEqual(fs.readdirSync(app.env.documents), [], "a cancelled export writes nothing");

    await app.clickByText("Export CSV", { exact: true });
    await app.answerSaveDialog(target);
    await waitUntil(async () => fs.existsSync(target) && fs.statSync(target).size > 0, { message: "the exported file" });
    await app.waitForText("Export CSV");
    const first = await invoiceByNumber(app, "INV-0001");
    const expected = [
      "Invoice Number,Customer,Issue Date,Due Date,Status,Subtotal Excl VAT,VAT Amount,Doc Discount %,Total Incl VAT,Amount Paid,Outstanding,PO Number,Reference",
      `INV-0001,Acme Trading,${first.issue_date},${first.due_date},paid,266.00,39.90,5.00,305.90,0.00,0.00,,REF-7`,
      'INV-0003,"Smith, Jones",2000-01-01,2000-01-01,sent,100.00,15.00,0.00,115.00,0.00,115.00,"PO\r9","A ""B"""',
    ].join("\r\n");
    assert.deepEqual(fs.readFileSync(target), Buffer.from(expected, "utf8"));
  }));

test("the form proposes from the business profile; a failed save keeps the form and spends no number", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await app.sql("UPDATE business_profile SET payment_terms_days = 14, default_tax_rate = 0, invoice_next_number = 41");
    await seedContact(app, "c-acme", "Acme Trading");
    // A number typed by hand earlier: the proposal moves past it.
    await seedInvoice(app, { id: "inv-41", number: "INV-0041", status: "draft", contactId: "c-acme", issueDate: "2001-01-01", lines: [] });

    await app.goto("/invoices/new");
    await waitUntil(async () => (await value(app, "#invoice-number")) === "INV-0042", { message: "the proposed number" });
    const expectedDue = await app.executeScript(
      "const d = new Date(); d.setDate(d.getDate() + 14); return d.toISOString().split('T')[0];");
    assert.equal(await value(app, "#invoice-due-date"), expectedDue);
    assert.equal(await value(app, "#invoice-issue-date"), await app.executeScript("return new Date().toISOString().split('T')[0]"));
    assert.equal(await value(app, '[data-line-index="0"] [data-col="tax-rate"]'), "0");
    await app.clickByText("Add Line Item", { exact: true });
    assert.equal(await value(app, '[data-line-index="1"] [data-col="tax-rate"]'), "15");

    // No customer: the database refuses the invoice, and nothing of it is kept.
    await typeOver(app, '[data-line-index="0"] [data-col="description"]', "Kept as typed");
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Failed to save invoice");
    assert.equal(await app.route(), "/invoices/new");
    assert.equal(await value(app, '[data-line-index="0"] [data-col="description"]'), "Kept as typed");
    assert.deepEqual(await app.sql("SELECT COUNT(*) AS n FROM invoices"), [{ n: 1 }]);
    assert.deepEqual(await app.sql("SELECT COUNT(*) AS n FROM line_items"), [{ n: 0 }]);
    assert.deepEqual(await app.sql("SELECT invoice_next_number AS n FROM business_profile"), [{ n: 41 }]);

    // A number of one's own is kept, and the counter still advances by one.
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await typeOver(app, "#invoice-number", "CUSTOM-1");
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    await app.waitForText("CUSTOM-1", { within: '[data-field="Invoice #"]' });
    assert.deepEqual(await app.sql("SELECT invoice_next_number AS n FROM business_profile"), [{ n: 42 }]);
    assert.deepEqual(
      await app.sql("SELECT li.item_description, li.tax_rate FROM line_items li JOIN invoices i ON i.id = li.invoice_id WHERE i.number = 'CUSTOM-1' ORDER BY li.sort_order"),
      [{ item_description: "Kept as typed", tax_rate: 0 }, { item_description: "", tax_rate: 15 }],
    );
  }));

// Read in one reply, the rows of about 200,000 invoices passed the SQL plugin's reply
// limit and the button did nothing; the export reads them in chunks.
test("an export of 250,000 invoices is written whole", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const COUNT = 250000;
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    const many = "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) ";
    await app.sql(
      many + "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, po_number, reference, created_at, updated_at) " +
        "SELECT 'bulk-' || k, printf('B-%06d', k), 'sent', date('2020-01-01', '+' || (k / 200) || ' days'), '2030-01-01', 'c-acme', " +
        "printf('PO-%06d', k), printf('Order %06d', k), ?, ? FROM n",
      [COUNT, STAMP, STAMP]);
    await app.sql(
      many + "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
        "SELECT 'bulk-line-' || k, 'bulk-' || k, 'Seeded', 1, 100, 15, 0, ? FROM n",
      [COUNT, STAMP]);

    // What the export read in one reply before: past the plugin's limit for this book.
    await assert.rejects(
      app.sql(
        "SELECT i.id, i.discount_percent, i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, " +
          "i.status, i.currency, COALESCE(i.po_number, '') as po_number, COALESCE(i.reference, '') as reference, " +
          "i.discount_percent as doc_discount_percent, COALESCE((SELECT SUM(p.amount) FROM payments p WHERE p.invoice_id = i.id), 0) as amount_paid " +
          "FROM invoices i LEFT JOIN contacts c ON c.id = i.contact_id WHERE i.status != 'void' ORDER BY i.issue_date DESC"),
      /larger than 64 MB/);

    await app.goto("/invoices");
    await app.waitForText("B-250000");
    const target = path.join(app.env.documents, "all-invoices.csv");
    await app.clickByText("Export CSV", { exact: true });
    // The dialog opens once every row has been read and written as text.
    await app.answerSaveDialog(target, { timeout: 120000 });
    const lines = (await app.waitForFile(target, { timeout: 60000 })).toString("utf8").split("\r\n");
    await app.waitForText("Export CSV");

    assert.equal(lines.length, COUNT + 1);
    assert.equal(lines[1], "B-250000,Acme Trading,2023-06-04,2030-01-01,sent,100.00,15.00,0.00,115.00,0.00,115.00,PO-250000,Order 250000");
    assert.equal(lines[COUNT], "B-000001,Acme Trading,2020-01-01,2030-01-01,sent,100.00,15.00,0.00,115.00,0.00,115.00,PO-000001,Order 000001");
    assert.equal(new Set(lines.slice(1).map((line) => line.split(",")[0])).size, COUNT);
  }));
