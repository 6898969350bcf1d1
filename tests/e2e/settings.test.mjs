// The settings pages on the real window: the business profile filling the next invoice
// without setting its counter back, emptied number fields, the profile's numbers typed
// with a decimal comma and its terms refused beyond their limits, every application
// setting stored and applied without a reload, the equal-separator refusal, and erasing
// all data.
import assert from "node:assert/strict";
import { test } from "node:test";

import { STAMP, fieldValue, pick, seedContact, totalsBox, typeOver } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };
const DIALOG = '[data-slot="alert-dialog-content"]';
const TOAST = "[data-sonner-toast]";

const profileRow = async (app) => (await app.sql("SELECT * FROM business_profile"))[0];
const settingsRow = async (app) => (await app.sql("SELECT * FROM app_settings"))[0];

/** Opens a settings page afresh and waits for its form (the spinner gives way to it). */
async function openPage(app, route, firstLabel) {
  await app.goto(route);
  await app.fieldByLabel(firstLabel);
}

/** Opens the select the label names and chooses the option; waits until the list has closed. */
async function choose(app, label, optionText) {
  const trigger = await app.fieldByLabel(label);
  await app.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", trigger);
  await trigger.click();
  await app.clickByText(optionText, { exact: true, within: '[data-slot="select-item"]' });
  await app.waitForNoText(optionText, { within: '[data-slot="select-content"]' });
}

const triggerText = async (app, label) =>
  app.executeScript("return arguments[0].textContent.trim()", await app.fieldByLabel(label));

/** Sets a long text in one step, as a paste would (typing 5,000 keys takes too long). */
async function paste(app, label, text) {
  const input = await app.fieldByLabel(label);
  await app.driver.executeScript(
    `const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
     setter.call(arguments[0], arguments[1]);
     arguments[0].dispatchEvent(new Event("input", { bubbles: true }));`,
    input, text);
}

/** Clicks the save button and returns the title of the toast this save brings (never one left from before). */
async function save(app, buttonText, toastText) {
  await app.executeScript(`for (const t of document.querySelectorAll("${TOAST}")) t.dataset.seen = "1";`);
  await app.clickByText(buttonText, { exact: true });
  return app.waitForText(toastText, { within: `${TOAST}:not([data-seen])` });
}

/** The local calendar date `days` after now, as the invoice form proposes it. */
function dateAfter(days) {
  const moment = new Date();
  moment.setDate(moment.getDate() + days);
  return moment.toISOString().split("T")[0];
}

async function seedInvoice(app, id, number, contactId, unitPrice) {
  await app.sql(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, 'sent', '2026-01-05', '2026-02-05', ?, ?, ?)",
    [id, number, contactId, STAMP, STAMP]);
  await app.sql(
    "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) VALUES (?, ?, 'Work', 1, ?, 0, 0, ?)",
    [`${id}-line`, id, unitPrice, STAMP]);
}

test("a profile save fills the next invoice and keeps the counter an invoice advanced meanwhile", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");

    // The profile form is read first; its copy of the invoice counter is 1.
    await openPage(app, "/settings/business-profile", "Trading Name");
    assert.equal(await triggerText(app, "Currency"), "R ZAR — South African Rand");
    const seeded = await profileRow(app);

    // An invoice created meanwhile advances the stored counter to 2.
    await app.navigate("/invoices/new");
    await waitUntil(async () => (await fieldValue(app, "#invoice-number")) === "INV-0001", { message: "the proposed number" });
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await typeOver(app, '[data-line-index="0"] [data-col="description"]', "Consulting");
    await typeOver(app, '[data-line-index="0"] [data-col="unit-price"]', "100");
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    assert.equal((await profileRow(app)).invoice_next_number, 2);

    // A quote form read now caches its proposal too.
    await app.navigate("/quotes/new");
    await waitUntil(async () => (await fieldValue(app, "#quote-number")) === "QUO-0001", { message: "the proposed quote number" });

    // Back on the profile page, seeded from the cached row that still holds counter 1.
    await app.navigate("/settings/business-profile");
    await app.fill(await app.fieldByLabel("Trading Name"), "Bright Ideas");
    await choose(app, "Currency", "$ USD — US Dollar");
    assert.equal(await triggerText(app, "Currency"), "$ USD — US Dollar");
    await typeOver(app, "#profile-default_tax_rate", "7.5");
    await typeOver(app, "#profile-payment_terms_days", "14");
    await app.fill(await app.fieldByLabel("Invoice Prefix"), "BI-");
    await app.fill(await app.fieldByLabel("Quote Prefix"), "BQ-");
    const longStreet = "Long Street ".repeat(417).slice(0, 5000);
    await paste(app, "Street Address", longStreet);
    await save(app, "Save Changes", "Business profile saved");

    const saved = await profileRow(app);
    assert.deepEqual(saved, {
      ...seeded,
      name: "Bright Ideas",
      default_currency: "USD",
      default_tax_rate: 7.5,
      payment_terms_days: 14,
      invoice_prefix: "BI-",
      quote_prefix: "BQ-",
      address_line1: longStreet,
      invoice_next_number: 2,
      updated_at: saved.updated_at,
    });
    assert.notEqual(saved.updated_at, seeded.updated_at);

    // The next invoice: the new prefix on the kept counter, the terms, VAT rate and currency.
    await app.navigate("/invoices/new");
    await waitUntil(async () => (await fieldValue(app, "#invoice-number")) === "BI-0002", { message: "the proposed number" });
    assert.equal(await fieldValue(app, "#invoice-due-date"), dateAfter(14));
    await waitUntil(async () =>
      (await fieldValue(app, '[data-line-index="0"] [data-col="tax-rate"]')) === "7.5", { message: "the default VAT rate" });
    const totals = await totalsBox(app, '[data-totals="editor"]');
    assert.ok(totals.every(([, amount]) => amount.includes("$")), JSON.stringify(totals));
    await app.navigate("/quotes/new");
    await waitUntil(async () => (await fieldValue(app, "#quote-number")) === "BQ-0001", { message: "the proposed quote number" });
  }));

test("an emptied number field fails with the page's toast and changes nothing", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const profile = ["/settings/business-profile", "Trading Name", "Save Changes", "Failed to save profile", "business_profile"];
    const settings = ["/settings/app", "Date Format", "Save Settings", "Failed to save settings: ", "app_settings"];
    const cases = [
      [profile, "Default Tax Rate (%)", ""],
      [profile, "Payment Terms (days)", ""],
      [settings, "Overdue Alert After (days)", ""],
      [settings, "Quote Expiry Warning (days)", ""],
    ];
    await app.goto("/");
    for (const [[route, textLabel, button, toastText, table], numberLabel, typed] of cases) {
      const before = await app.sql(`SELECT * FROM ${table}`);
      await openPage(app, route, textLabel);
      // A text changed in the same save must not be written either.
      await app.fill(await app.fieldByLabel(textLabel), "Changed in the failed save");
      await app.fill(await app.fieldByLabel(numberLabel), typed);
      const shown = await save(app, button, toastText);
      if (table === "app_settings") {
        const text = await app.executeScript("return arguments[0].textContent", shown);
        assert.match(text, /^Failed to save settings: .*NOT NULL constraint failed: app_settings\./, text);
      }
      assert.deepEqual(await app.sql(`SELECT * FROM ${table}`), before, `${numberLabel}: the row changed`);
    }
  }));

test("the profile takes numbers with a decimal comma, and the web view refuses terms no calendar holds, saying why", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await app.sql("UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ','");
    const before = await profileRow(app);
    await openPage(app, "/settings/business-profile", "Trading Name");
    const terms = await app.fieldByLabel("Payment Terms (days)");
    // Due a quarter of a million years on: the next invoice could not propose a due date.
    await app.fill(terms, "99 999 999");
    await app.clickByText("Save Changes", { exact: true });
    await waitUntil(() => app.executeScript("return document.activeElement === arguments[0]", terms), { message: "the refused terms to take the focus" });
    assert.equal(await app.executeScript("return arguments[0].validationMessage", terms), "Value must be less than or equal to 36500");
    assert.equal(await app.executeScript(`return document.querySelectorAll("${TOAST}").length`), 0);
    assert.deepEqual(await profileRow(app), before);

    await app.fill(terms, "36 500");
    await app.fill(await app.fieldByLabel("Default Tax Rate (%)"), "15,5");
    await save(app, "Save Changes", "Business profile saved");
    assert.deepEqual(await profileRow(app), { ...before, payment_terms_days: 36500, default_tax_rate: 15.5, updated_at: (await profileRow(app)).updated_at });
    assert.equal(await fieldValue(app, "#profile-default_tax_rate"), "15,5");
  }));

test("every application setting is stored as chosen and applied without a reload", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await seedInvoice(app, "inv-1", "INV-0001", "c-acme", 1234.5);
    const seeded = await settingsRow(app);
    const rootState = () => app.executeScript(
      `const root = document.documentElement;
       return { dark: root.classList.contains("dark"), primary: root.style.getPropertyValue("--primary").trim() };`);
    const amountShown = async (expected) => {
      await app.navigate("/invoices");
      await app.waitForText(expected, { exact: true });
      await app.navigate("/settings/app");
      await app.fieldByLabel("Date Format");
    };

    await openPage(app, "/settings/app", "Date Format");
    await amountShown("R 1,234.50");
    await choose(app, "Color Scheme", "Dark");
    await app.fill(await app.fieldByLabel("Accent Color"), "#34C759");
    // The colour picker shows what the text input holds.
    assert.equal(await fieldValue(app, 'input[type="color"]'), "#34c759");
    await app.fill(await app.fieldByLabel("Date Format"), "yyyy-MM-dd");
    await choose(app, "First Day of Week", "Sunday");
    await choose(app, "Decimal Separator", "Comma (1.234,56)");
    await choose(app, "Thousand Separator", "None (1234.56)");
    await choose(app, "PDF Page Size", "US Letter (8.5 × 11 in)");
    await typeOver(app, "#settings-overdue_days_threshold", "-3");
    await typeOver(app, "#settings-quote_expiry_warning_days", "100000");
    await save(app, "Save Settings", "Settings saved");

    let row = await settingsRow(app);
    assert.deepEqual(row, {
      ...seeded,
      color_scheme: "dark",
      accent_color_hex: "#34C759",
      date_format: "yyyy-MM-dd",
      first_day_of_week: 0,
      thousand_separator: "",
      decimal_separator: ",",
      pdf_page_size: "LETTER",
      overdue_days_threshold: -3,
      quote_expiry_warning_days: 100000,
      updated_at: row.updated_at,
    });
    assert.equal(await triggerText(app, "Thousand Separator"), "None (1234.56)");
    await waitUntil(async () => {
      const state = await rootState();
      return state.dark && state.primary === "135 59% 49%";
    }, { message: "the dark scheme and the accent" });
    await amountShown("R 1234,50");

    await choose(app, "Color Scheme", "Light");
    await choose(app, "Thousand Separator", "Space (1 234.56)");
    await choose(app, "Decimal Separator", "Period (1,234.56)");
    await choose(app, "First Day of Week", "Monday");
    await choose(app, "PDF Page Size", "A4 (210 × 297 mm)");
    await app.fill(await app.fieldByLabel("Accent Color"), "#FFCC00");
    await save(app, "Save Settings", "Settings saved");

    row = await settingsRow(app);
    assert.deepEqual(
      [row.color_scheme, row.thousand_separator, row.decimal_separator, row.first_day_of_week, row.pdf_page_size, row.accent_color_hex],
      ["light", " ", ".", 1, "A4", "#FFCC00"]);
    await waitUntil(async () => {
      const state = await rootState();
      return !state.dark && state.primary === "48 100% 50%";
    }, { message: "the light scheme and the new accent" });
    await amountShown("R 1 234.50");

    await choose(app, "Color Scheme", "System");
    await choose(app, "Thousand Separator", "Period (1.234,56)");
    await choose(app, "Decimal Separator", "Comma (1.234,56)");
    await save(app, "Save Settings", "Settings saved");
    row = await settingsRow(app);
    assert.deepEqual([row.color_scheme, row.thousand_separator, row.decimal_separator], ["system", ".", ","]);
    const systemDark = await app.executeScript('return matchMedia("(prefers-color-scheme: dark)").matches');
    await waitUntil(async () => (await rootState()).dark === systemDark, { message: "the system's scheme" });
    await amountShown("R 1.234,50");
    // The untouched flags went back as they were loaded.
    assert.deepEqual(
      [row.notify_on_overdue_invoices, row.notify_on_quote_expiry, row.show_advanced_features, row.created_at],
      [seeded.notify_on_overdue_invoices, seeded.notify_on_quote_expiry, seeded.show_advanced_features, seeded.created_at]);
  }));

test("equal separators are refused with the page's toast and the row unchanged", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await seedInvoice(app, "inv-1", "INV-0001", "c-acme", 1234.5);
    const before = await settingsRow(app);

    await openPage(app, "/settings/app", "Date Format");
    await choose(app, "Color Scheme", "Light");
    await choose(app, "Thousand Separator", "Period (1.234,56)");
    assert.equal(await triggerText(app, "Decimal Separator"), "Period (1,234.56)");
    const title = await save(app, "Save Settings", "Failed to save settings: The thousand separator and the decimal separator must differ");
    // An error object brings the first lines of its stack as the toast's description.
    const description = await app.executeScript(
      'return arguments[0].closest("[data-sonner-toast]").querySelector("[data-description]")?.innerText ?? ""', title);
    const lines = description.split("\n").filter(Boolean);
    assert.ok(lines.length >= 1 && lines.length <= 3, JSON.stringify(description));
    assert.deepEqual(await settingsRow(app), before);

    await app.navigate("/invoices");
    await app.waitForText("R 1,234.50", { exact: true });
  }));

test("erasing all data: typed confirmation, a failure kept open, then every table emptied", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await app.sql("INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-sup', 'Parts Ltd', 'supplier', ?, ?)", [STAMP, STAMP]);
    await app.sql("INSERT INTO products (id, name, unit_price, created_at, updated_at) VALUES ('p-1', 'Widget', 10, ?, ?)", [STAMP, STAMP]);
    await seedInvoice(app, "inv-1", "INV-0004", "c-acme", 100);
    await app.sql("INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES ('pay-1', 'inv-1', 50, '2026-01-06', ?)", [STAMP]);
    await app.sql("INSERT INTO quotes (id, number, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES ('q-1', 'QUO-0005', '2026-01-05', '2026-02-05', 'c-acme', ?, ?)", [STAMP, STAMP]);
    await app.sql("INSERT INTO line_items (id, quote_id, item_description, quantity, unit_price, created_at) VALUES ('q-1-line', 'q-1', 'Quoted', 1, 5, ?)", [STAMP]);
    await app.sql("INSERT INTO purchase_orders (id, number, issue_date, created_at, updated_at) VALUES ('po-1', 'PO-0006', '2026-01-05', ?, ?)", [STAMP, STAMP]);
    await app.sql("INSERT INTO expenses (id, date, amount, created_at, updated_at) VALUES ('e-1', '2026-01-05', 20, ?, ?)", [STAMP, STAMP]);
    await app.sql("UPDATE business_profile SET name = 'Acme Books', invoice_next_number = 5, quote_next_number = 6, purchase_order_next_number = 7");
    await app.sql("UPDATE app_settings SET color_scheme = 'dark', thousand_separator = ' '");
    const categories = await app.sql("SELECT * FROM categories ORDER BY id");
    const profile = await profileRow(app);
    const settings = await settingsRow(app);
    assert.ok(categories.length > 0);

    await openPage(app, "/settings/app", "Date Format");
    const confirmButton = () => app.waitForText("Yes, delete everything", { exact: true, within: DIALOG });
    const enabled = async () => (await confirmButton()).isEnabled();
    const typed = () => fieldValue(app, "#reset-confirmation");

    await app.clickByText("Reset Data", { exact: true });
    await app.waitForText("Reset all application data?", { within: DIALOG });
    assert.equal(await enabled(), false);
    for (const text of [" RESET", "reset", "RESET ", "RESETS", "RESE"]) {
      await app.fill("#reset-confirmation", text);
      assert.equal(await typed(), text);
      assert.equal(await enabled(), false, JSON.stringify(text));
    }
    await app.fill("#reset-confirmation", "RESET");
    assert.equal(await enabled(), true);

    // Cancel clears the text; so does Escape.
    await app.clickByText("Cancel", { exact: true, within: DIALOG });
    await app.waitForNoText("Reset all application data?");
    await app.clickByText("Reset Data", { exact: true });
    assert.equal(await typed(), "");
    await app.fill("#reset-confirmation", "RESET");
    await (await app.waitForSelector("#reset-confirmation")).sendKeys("\uE00C");
    await app.waitForNoText("Reset all application data?");
    await app.clickByText("Reset Data", { exact: true });
    assert.equal(await typed(), "");

    // A failing erase keeps the dialog open with the typed text and changes nothing.
    await app.sql("CREATE TRIGGER keep_products BEFORE DELETE ON products BEGIN SELECT RAISE(ABORT, 'products are kept'); END");
    await app.fill("#reset-confirmation", "RESET");
    await (await confirmButton()).click();
    await app.waitForText("Reset failed — please try again", { within: TOAST });
    assert.equal(await typed(), "RESET");
    assert.equal((await app.sql("SELECT COUNT(*) AS n FROM invoices"))[0].n, 1);
    assert.equal(await app.route(), "/settings/app");
    await app.sql("DROP TRIGGER keep_products");

    await (await confirmButton()).click();
    await app.waitForText("All data has been cleared", { within: TOAST });
    await app.waitForRoute("/");
    await app.waitForNoText("Reset all application data?");

    for (const table of ["payments", "line_items", "invoices", "quotes", "purchase_orders", "expenses", "contacts", "products"]) {
      assert.deepEqual(await app.sql(`SELECT COUNT(*) AS n FROM ${table}`), [{ n: 0 }], table);
    }
    assert.deepEqual(await app.sql("SELECT * FROM categories ORDER BY id"), categories);
    const after = await profileRow(app);
    assert.deepEqual(after, {
      ...profile, invoice_next_number: 1, quote_next_number: 1, purchase_order_next_number: 1, updated_at: after.updated_at,
    });
    assert.deepEqual(await settingsRow(app), settings);

    // Opened again, the dialog starts empty.
    await app.navigate("/settings/app");
    await app.clickByText("Reset Data", { exact: true });
    assert.equal(await typed(), "");
    await app.clickByText("Cancel", { exact: true, within: DIALOG });
    await app.waitForNoText("Reset all application data?");

    // The emptied cache still follows the next save without a reload.
    await choose(app, "Color Scheme", "Light");
    await save(app, "Save Settings", "Settings saved");
    await waitUntil(async () =>
      !(await app.executeScript('return document.documentElement.classList.contains("dark")')), { message: "the light scheme" });

    // The next invoice starts the numbering afresh.
    await app.goto("/invoices/new");
    await waitUntil(async () => (await fieldValue(app, "#invoice-number")) === "INV-0001", { message: "the proposed number" });
  }));
