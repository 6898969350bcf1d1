// Customers and suppliers on the real window: the display-name rule, create and edit,
// a failed save that keeps the form, where a saved contact opens, the pager over 26 and
// 250 customers, and the detail page's cards.
import assert from "node:assert/strict";
import { test } from "node:test";

import { STAMP, fieldValue, typeOver } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 180000 };
const ISO_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;
const UUID = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";
const ROWS = "tbody tr[data-contact-id]";
const field = (name) => `#contact-${name}`;

/** Waits until the path matches and returns the match. */
async function waitForRoute(app, pattern) {
  return waitUntil(async () => (await app.route()).match(pattern), { message: `the route did not match ${pattern}` });
}

const valueOf = fieldValue;

async function waitForValue(app, selector, expected) {
  await waitUntil(async () => (await valueOf(app, selector)) === expected, { message: `${selector} did not show ${JSON.stringify(expected)}` });
}

async function isPresent(app, selector) {
  return app.driver.executeScript("return document.querySelector(arguments[0]) !== null", selector);
}

async function heading(app) {
  return app.driver.executeScript(`return document.querySelector('[data-slot="card"] h1')?.innerText.trim() ?? null`);
}

async function waitForHeading(app, text) {
  await waitUntil(async () => (await heading(app)) === text, { message: `the heading did not read ${JSON.stringify(text)}` });
}

/**
 * Clicks an element after scrolling it to the middle of the view: at the edge it can lie
 * under the sticky header or a toast, which would take the click.
 */
async function clickCentered(app, elementOrText) {
  const element = typeof elementOrText === "string" ? await app.waitForText(elementOrText, { exact: true }) : elementOrText;
  await app.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' })", element);
  await element.click();
}

async function chooseRole(app, label) {
  await (await app.waitForSelector(field("role"))).click();
  await app.clickByText(label, { exact: true, within: '[data-slot="select-item"]' });
  await app.waitForNoText(label, { within: '[data-slot="select-content"]' });
}

/** The display names of the list's rows, top to bottom. */
async function listedNames(app) {
  return app.driver.executeScript(
    `return [...document.querySelectorAll(arguments[0])].map((tr) => tr.cells[0].innerText.trim())`,
    ROWS,
  );
}

/** The pager: its count text and its page buttons (number, current, disabled), with prev/next. */
async function pager(app) {
  return app.driver.executeScript(`
    const count = [...document.querySelectorAll("span")].find((s) => /^\\d+ results?$/.test(s.textContent.trim()));
    if (!count) return null;
    const buttons = [...count.parentElement.querySelectorAll("button")];
    return {
      count: count.textContent.trim(),
      pages: buttons.filter((b) => /^\\d+$/.test(b.textContent.trim())).map((b) => Number(b.textContent.trim())),
      current: buttons.filter((b) => b.getAttribute("data-variant") === "default").map((b) => Number(b.textContent.trim())),
      prevDisabled: buttons[0].disabled,
      nextDisabled: buttons[buttons.length - 1].disabled,
    };`);
}

async function waitForPager(app, expected) {
  let last;
  await waitUntil(async () => {
    last = await pager(app);
    return last && Object.entries(expected).every(([k, v]) => JSON.stringify(last[k]) === JSON.stringify(v));
  }, { message: () => `the pager did not become ${JSON.stringify(expected)} (last ${JSON.stringify(last)})` });
}

async function clickPage(app, n) {
  await app.clickByText(String(n), { exact: true, within: "[data-slot=button]" });
}

/** The value boxes of a detail card, label to shown text. */
async function cardFields(app, section) {
  return app.driver.executeScript(`
    const card = document.querySelector('[data-section="' + arguments[0] + '"]');
    if (!card) return null;
    const fields = {};
    for (const f of card.querySelectorAll('[data-slot="read-only-field"]')) {
      fields[f.firstElementChild.textContent.trim()] = f.querySelector('[data-slot="read-only-field-value"]').innerText.trim();
    }
    return { text: card.innerText, fields };`, section);
}

async function seedCustomers(app, count, { prefix = "Customer", role = "client" } = {}) {
  await app.sqlExecute(
    `INSERT INTO contacts (id, display_name, role, created_at, updated_at)
     WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
     SELECT ? || '-' || i, ? || ' ' || printf('%03d', i), ?, ?, ? FROM n`,
    [count, prefix.toLowerCase(), prefix, role, STAMP, STAMP],
  );
}

test("customers get their display name from company or names, and are edited", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    // A new customer: only the company.
    await app.goto("/customers/new");
    await waitForHeading(app, "New Customer");
    assert.equal(await (await app.waitForSelector('input[name="shipping_same_as_billing"]')).isSelected(), true);
    assert.equal(await isPresent(app, field("shipping_address_line1")), false, "shipping inputs hidden");
    assert.equal(await valueOf(app, field("country")), "South Africa");
    assert.equal(await valueOf(app, field("payment_terms_days")), "30");
    await app.fill(field("company_name"), "Acme");
    await waitForValue(app, field("display_name"), "Acme");
    await clickCentered(app, "Create Contact");
    await app.waitForText("Contact created");
    const [, acmeId] = await waitForRoute(app, new RegExp(`^/customers/(${UUID})$`));
    await waitForHeading(app, "Acme");

    // Names only.
    await app.goto("/customers/new");
    await app.fill(field("first_name"), "Jane");
    await app.fill(field("last_name"), "Doe");
    await waitForValue(app, field("display_name"), "Jane Doe");
    await clickCentered(app, "Create Contact");
    const [, janeId] = await waitForRoute(app, new RegExp(`^/customers/(${UUID})$`));
    await waitForHeading(app, "Jane Doe");

    // Nothing at all.
    await app.goto("/customers/new");
    await clickCentered(app, "Create Contact");
    await waitForRoute(app, new RegExp(`^/customers/${UUID}$`));
    await waitForHeading(app, "Unknown");

    const created = await app.sql("SELECT * FROM contacts ORDER BY display_name");
    assert.deepEqual(created.map((r) => [r.display_name, r.role, r.country, r.currency, r.payment_terms_days, r.shipping_same_as_billing, r.is_archived]), [
      ["Acme", "client", "South Africa", "ZAR", 30, 1, 0],
      ["Jane Doe", "client", "South Africa", "ZAR", 30, 1, 0],
      ["Unknown", "client", "South Africa", "ZAR", 30, 1, 0],
    ]);
    for (const row of created) {
      assert.match(row.created_at, ISO_MS);
      assert.equal(row.updated_at, row.created_at);
    }
    assert.equal(created[0].id, acmeId);

    // Edit: the form loads the row; changing a name updates the display name.
    await app.goto(`/customers/${janeId}`);
    await app.clickByText("Edit", { exact: true });
    await waitForRoute(app, new RegExp(`^/customers/${janeId}/edit$`));
    await waitForValue(app, field("first_name"), "Jane");
    await waitForHeading(app, "Jane Doe");
    await app.waitForText("Save Changes", { exact: true });
    await app.fill(field("last_name"), "Smith");
    await waitForValue(app, field("display_name"), "Jane Smith");

    // An emptied payment terms field fails the save and keeps what was typed.
    const before = (await app.sql("SELECT * FROM contacts WHERE id = ?", [janeId]))[0];
    await app.fill(field("payment_terms_days"), "");
    await clickCentered(app, "Save Changes");
    await app.waitForText("Failed to save contact");
    assert.equal(await app.route(), `/customers/${janeId}/edit`);
    assert.equal(await valueOf(app, field("display_name")), "Jane Smith");
    assert.equal(await valueOf(app, field("last_name")), "Smith");
    assert.equal(await valueOf(app, field("payment_terms_days")), "");
    assert.deepEqual((await app.sql("SELECT * FROM contacts WHERE id = ?", [janeId]))[0], before);

    // Fix it and save more: tags, mobile instead of phone, billing city copied into the
    // hidden shipping fields.
    await typeOver(app, field("payment_terms_days"), 14);
    await app.fill(field("mobile"), "082 111 2222");
    await app.fill(field("tags"), " vip , ,monthly ");
    await app.fill(field("city"), "Cape Town");
    await clickCentered(app, "Copy from billing");
    await clickCentered(app, "Save Changes");
    await app.waitForText("Contact updated");
    await waitForRoute(app, new RegExp(`^/customers/${janeId}$`));
    await waitForHeading(app, "Jane Smith");

    const saved = (await app.sql("SELECT * FROM contacts WHERE id = ?", [janeId]))[0];
    assert.deepEqual(
      [saved.display_name, saved.last_name, saved.payment_terms_days, saved.mobile, saved.tags, saved.city, saved.shipping_city, saved.shipping_country, saved.shipping_same_as_billing],
      ["Jane Smith", "Smith", 14, "082 111 2222", " vip , ,monthly ", "Cape Town", "Cape Town", "South Africa", 1],
    );
    assert.equal(saved.created_at, before.created_at);
    assert.match(saved.updated_at, ISO_MS);
    assert.ok(saved.updated_at > before.updated_at);

    // The detail page: the mobile stands in for the phone; tags as two badges; shipping the same.
    await app.waitForText("082 111 2222", { exact: true, within: '[data-slot="card"] h1 + div' });
    const details = await cardFields(app, "Contact Details");
    assert.equal(details.fields.Phone, "—");
    const tags = await app.driver.executeScript(`return [...document.querySelectorAll('[data-section="Contact Details"] [data-slot="badge"]')].map((b) => b.textContent)`);
    assert.deepEqual(tags, ["vip", "monthly"]);
    assert.equal((await cardFields(app, "Financial Defaults")).fields["Payment Terms"], "14 days");
    assert.match((await cardFields(app, "Shipping Address")).text, /Same as billing address/);

    // Clearing "Same as billing" shows the shipping inputs, with the copied values.
    await app.clickByText("Edit", { exact: true });
    await waitForValue(app, field("first_name"), "Jane");
    await clickCentered(app, await app.waitForSelector('input[name="shipping_same_as_billing"]'));
    await waitForValue(app, field("shipping_city"), "Cape Town");
    await app.fill(field("shipping_address_line1"), "9 Dock Street");
    await clickCentered(app, "Save Changes");
    await waitForRoute(app, new RegExp(`^/customers/${janeId}$`));
    const shipping = await waitUntil(async () => {
      const card = await cardFields(app, "Shipping Address");
      return card && card.fields["City"] ? card : null;
    }, { message: "the shipping card did not show the address" });
    assert.doesNotMatch(shipping.text, /Same as billing address/);
    assert.equal(shipping.fields["Address Line 1"], "9 Dock Street");
    assert.equal(shipping.fields.City, "Cape Town");
    assert.equal((await app.sql("SELECT shipping_same_as_billing FROM contacts WHERE id = ?", [janeId]))[0].shipping_same_as_billing, 0);

    // The list: ordered by name, the mobile in the phone column, a click opens the detail page.
    await app.goto("/customers");
    await waitUntil(async () => (await listedNames(app)).length === 3, { message: "three rows" });
    assert.deepEqual(await listedNames(app), ["Acme", "Jane Smith", "Unknown"]);
    const janeRow = await app.driver.executeScript(
      `return [...document.querySelector('tr[data-contact-id="' + arguments[0] + '"]').cells].map((c) => c.innerText.trim())`, janeId);
    assert.deepEqual(janeRow, ["Jane Smith", "", "", "082 111 2222", "Client"]);
    await app.clickByText("Acme", { exact: true, within: ROWS });
    await waitForRoute(app, new RegExp(`^/customers/${acmeId}$`));
  }));

test("the saved role decides whether a contact opens under /suppliers or /customers", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/suppliers/new");
    await waitForHeading(app, "New Supplier");
    await app.fill(field("company_name"), "Parts Ltd");
    await clickCentered(app, "Create Contact");
    const [, partsId] = await waitForRoute(app, new RegExp(`^/suppliers/(${UUID})$`));
    await waitForHeading(app, "Parts Ltd");
    await app.waitForText("Suppliers", { exact: true, within: "a" });

    // On the supplier form, choosing the customer role makes it a customer.
    await app.goto("/suppliers/new");
    await chooseRole(app, "Client (Customer)");
    await waitForHeading(app, "New Customer");
    await app.fill(field("company_name"), "Turned Client");
    await clickCentered(app, "Create Contact");
    await waitForRoute(app, new RegExp(`^/customers/${UUID}$`));

    // "Both" opens under customers, and the customer form can make a supplier.
    await app.goto("/customers/new");
    await chooseRole(app, "Both");
    await app.fill(field("company_name"), "Dual Co");
    await clickCentered(app, "Create Contact");
    await waitForRoute(app, new RegExp(`^/customers/${UUID}$`));
    await app.goto("/customers/new");
    await chooseRole(app, "Supplier");
    await waitForHeading(app, "New Supplier");
    await app.fill(field("company_name"), "Made Supplier");
    await clickCentered(app, "Create Contact");
    await waitForRoute(app, new RegExp(`^/suppliers/${UUID}$`));

    assert.deepEqual(
      (await app.sql("SELECT display_name, role FROM contacts ORDER BY display_name")).map((r) => [r.display_name, r.role]),
      [["Dual Co", "both"], ["Made Supplier", "supplier"], ["Parts Ltd", "supplier"], ["Turned Client", "client"]],
    );

    // 'both' is listed under either role.
    await app.goto("/suppliers");
    await waitUntil(async () => (await listedNames(app)).length === 3, { message: "three suppliers" });
    assert.deepEqual(await listedNames(app), ["Dual Co", "Made Supplier", "Parts Ltd"]);
    await app.goto("/customers");
    await waitUntil(async () => (await listedNames(app)).length === 2, { message: "two customers" });
    assert.deepEqual(await listedNames(app), ["Dual Co", "Turned Client"]);

    // Editing a supplier keeps it a supplier. A display name typed by hand, unlike its
    // company, is what the form shows and what a save of another field keeps; only an edit
    // of the company proposes a new one.
    const branch = "Parts \u2013 Durban branch";
    await app.sql("UPDATE contacts SET display_name = ? WHERE id = ?", [branch, partsId]);
    await app.goto(`/suppliers/${partsId}/edit`);
    await waitForValue(app, field("company_name"), "Parts Ltd");
    await waitForHeading(app, branch);
    assert.equal(await valueOf(app, field("display_name")), branch);
    await app.fill(field("phone"), "031 555 0101");
    await app.fill(field("email"), "orders@parts.test");
    assert.equal(await valueOf(app, field("display_name")), branch);
    await clickCentered(app, "Save Changes");
    await app.waitForText("Contact updated");
    await waitForRoute(app, new RegExp(`^/suppliers/${partsId}$`));
    assert.deepEqual(await app.sql("SELECT display_name, role, email, phone FROM contacts WHERE id = ?", [partsId]), [
      { display_name: branch, role: "supplier", email: "orders@parts.test", phone: "031 555 0101" },
    ]);

    await app.goto(`/suppliers/${partsId}/edit`);
    await waitForHeading(app, branch);
    await app.fill(field("company_name"), "Parts Holdings");
    await waitForValue(app, field("display_name"), "Parts Holdings");
    await clickCentered(app, "Save Changes");
    await app.waitForText("Contact updated");
    await waitForRoute(app, new RegExp(`^/suppliers/${partsId}$`));
    assert.deepEqual(await app.sql("SELECT display_name, company_name FROM contacts WHERE id = ?", [partsId]), [
      { display_name: "Parts Holdings", company_name: "Parts Holdings" },
    ]);
  }));

test("26 customers give 26 results on two pages, and a search keystroke returns to page 1", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedCustomers(app, 26);
    await seedCustomers(app, 3, { prefix: "Vendor", role: "supplier" });
    await app.goto("/customers");
    await waitForPager(app, { count: "26 results", pages: [1, 2], current: [1], prevDisabled: true, nextDisabled: false });
    assert.equal((await listedNames(app)).length, 25);
    assert.equal((await listedNames(app))[0], "Customer 001");

    await clickPage(app, 2);
    await waitForPager(app, { current: [2], nextDisabled: true });
    await waitUntil(async () => JSON.stringify(await listedNames(app)) === '["Customer 026"]', { message: "page 2 shows one row" });

    const search = await app.waitForSelector('input[placeholder="Search customers…"]');
    await search.sendKeys("C");
    await waitForPager(app, { count: "26 results", current: [1] });
    await waitUntil(async () => (await listedNames(app)).length === 25, { message: "page 1 again" });

    // A search that matches nothing shows the empty row and no pager.
    await search.sendKeys("zzz");
    await app.waitForText("No customers found", { exact: true });
    assert.equal(await pager(app), null);
  }));

test("250 customers show two page buttons either side of the current one", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await seedCustomers(app, 250);
    await app.goto("/customers");
    await waitForPager(app, { count: "250 results", pages: [1, 2, 3], current: [1], prevDisabled: true });
    const steps = [
      [3, [1, 2, 3, 4, 5]],
      [5, [3, 4, 5, 6, 7]],
      [7, [5, 6, 7, 8, 9]],
      [9, [7, 8, 9, 10]],
      [10, [8, 9, 10]],
    ];
    for (const [page, pages] of steps) {
      await clickPage(app, page);
      await waitForPager(app, { pages, current: [page] });
    }
    await waitForPager(app, { nextDisabled: true, prevDisabled: false });
    await waitUntil(async () => (await listedNames(app))[0] === "Customer 226", { message: "the last page" });
    assert.equal((await listedNames(app)).length, 25);
  }));

test("the detail page shows its cards, and the shipping card follows 'Same as billing'", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const columns = {
      display_name: "Dock & Co", company_name: "Dock & Co", first_name: "Sam", last_name: "Berg", role: "supplier",
      email: "sam@dock.test", phone: "021 555 0100", mobile: "082 555 0101", website: "dock.test", vat_number: "4001",
      reference_code: "ACC-9", address_line1: "1 Quay Road", address_line2: "", city: "Durban", province: "KZN",
      postal_code: "4001", country: "South Africa", shipping_address_line1: "7 Yard Lane", shipping_city: "Pinetown",
      shipping_country: "South Africa", shipping_same_as_billing: 0, payment_terms_days: 7, notes: "Line one\nLine two", tags: "",
    };
    const names = Object.keys(columns);
    await app.sql(
      `INSERT INTO contacts (id, ${names.join(", ")}, created_at, updated_at) VALUES (?, ${names.map(() => "?").join(", ")}, ?, ?)`,
      ["dock", ...Object.values(columns), STAMP, STAMP],
    );
    await app.sql(
      "INSERT INTO contacts (id, display_name, is_archived, shipping_same_as_billing, created_at, updated_at) VALUES ('old', 'Old Customer', 1, 1, ?, ?)",
      [STAMP, STAMP],
    );

    await app.goto("/suppliers/dock");
    await waitForHeading(app, "Dock & Co");
    await app.waitForText("Suppliers", { exact: true, within: "a" });
    await app.waitForText("Active", { exact: true, within: '[data-slot="badge"]' });
    await app.waitForText("ACC-9", { exact: true, within: '[data-slot="card"] h1 + div .font-mono' });
    await app.waitForText("021 555 0100", { exact: true, within: '[data-slot="card"] h1 + div' });

    const expected = {
      "Contact Identity": { "Display Name": "Dock & Co", "Company Name": "Dock & Co", "First Name": "Sam", "Last Name": "Berg", Role: "Supplier", "Their Account No.": "ACC-9" },
      "Contact Details": { Email: "sam@dock.test", Phone: "021 555 0100", Mobile: "082 555 0101", Website: "dock.test", "VAT Number": "4001", Tags: "—" },
      "Financial Defaults": { "Payment Terms": "7 days" },
      "Billing Address": { "Address Line 1": "1 Quay Road", "Address Line 2": "—", City: "Durban", Province: "KZN", "Postal Code": "4001", Country: "South Africa" },
      "Shipping Address": { "Address Line 1": "7 Yard Lane", "Address Line 2": "—", City: "Pinetown", Province: "—", "Postal Code": "—", Country: "South Africa" },
      Notes: { Notes: "Line one\nLine two" },
    };
    for (const [section, fields] of Object.entries(expected)) {
      const card = await cardFields(app, section);
      assert.ok(card, `card ${section}`);
      assert.deepEqual(card.fields, fields, section);
    }

    // Archived, same as billing, opened under customers; the edit button keeps the base path.
    await app.goto("/customers/old");
    await waitForHeading(app, "Old Customer");
    await app.waitForText("Archived", { exact: true, within: '[data-slot="badge"]' });
    await app.waitForText("Customers", { exact: true, within: "a" });
    const shipping = await cardFields(app, "Shipping Address");
    assert.deepEqual(shipping.fields, {});
    assert.match(shipping.text, /Same as billing address/);
    await app.clickByText("Edit", { exact: true });
    await waitForRoute(app, /^\/customers\/old\/edit$/);
    // No company and no names: the stored display name stays.
    await waitForValue(app, field("display_name"), "Old Customer");
    await waitForHeading(app, "Old Customer");

    // Editing an id that matches no row: an empty form; saving changes nothing.
    await app.goto("/customers/no-such-id/edit");
    await waitForHeading(app, "Edit Contact");
    await app.waitForText("Save Changes", { exact: true });
    await clickCentered(app, "Save Changes");
    await app.waitForText("Contact updated");
    await waitForRoute(app, /^\/customers\/no-such-id$/);
    await app.waitForText("Contact not found", { exact: true });
    assert.deepEqual(await app.sql("SELECT id FROM contacts ORDER BY id"), [{ id: "dock" }, { id: "old" }]);
  }));
