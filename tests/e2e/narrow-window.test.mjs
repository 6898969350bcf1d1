// A small laptop's window, 800 × 600 with the sidebar beside the page: the first line of a
// new invoice is wholly in view and nothing covers its fields (no sideways scroll bar over
// them), a discount typed into the line reaches the totals and the saved line, and every
// list shows all its column heads in the window, long names cut short and shown whole on
// hover. At the usual 1280 × 800 the line editor keeps its one-row grid. At both sizes
// long unbroken values stay inside their boxes on every detail page, and every select on
// the settings and record forms shows its whole choice at 800 × 600. Every list fits at
// every width from 800 px up, and with the desktop's text at 1.5 ×.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { STAMP, fieldValue, pick, seedContact, seedLicence, seedStamped, totalsBox, typeOver } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 180000 };
const LINE = '[data-line-index="0"]';
/** The fields of a line in keyboard order, then the two amounts worked out from them. */
const LINE_FIELDS = ['[data-picker="product"]', '[data-col="description"]', '[data-col="quantity"]', '[data-col="unit-price"]',
  '[data-col="discount"]', '[data-col="tax-rate"]', '[data-action="delete-line"]'];
const LINE_AMOUNTS = ['[data-col="amount"]', '[data-col="total"]'];

/** Resizes the window and waits until the page has the new size. */
async function resizeTo(app, width, height) {
  await app.resizeWindow(width, height);
  await waitUntil(async () => {
    const [w, h] = await app.executeScript("return [innerWidth, innerHeight]");
    return w === width && h === height;
  }, { message: `the page at ${width} × ${height}` });
}

// Each element as drawn now, without scrolling anything: its box must lie in the window
// and the point at its centre must hit the element itself (not a scroll bar, not another).
const PLACEMENT_PROBLEMS = `
const problems = [];
for (const selector of arguments[0]) {
  const el = document.querySelector(selector);
  if (!el) { problems.push(selector + " missing"); continue; }
  const r = el.getBoundingClientRect();
  if (r.width === 0 || r.height === 0) { problems.push(selector + " not drawn"); continue; }
  if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
    problems.push(selector + " outside the window " + JSON.stringify([r.left, r.top, r.right, r.bottom].map(Math.round)));
  const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  if (!hit || !(el === hit || el.contains(hit))) problems.push(selector + " covered by " + (hit ? hit.outerHTML.slice(0, 80) : "nothing"));
}
const lines = document.querySelector("[data-lines]");
if (lines.scrollWidth > lines.clientWidth) problems.push("the lines scroll sideways: " + lines.scrollWidth + " > " + lines.clientWidth);
return problems;`;

/** From the line's product picker, Tab by Tab: which line field has the focus each time. */
async function tabOrder(app) {
  await app.executeScript("document.querySelector(arguments[0]).focus()", `${LINE} [data-picker="product"]`);
  const order = [];
  for (let presses = 0; presses < LINE_FIELDS.length - 1; presses++) {
    await app.driver.actions().sendKeys(Key.TAB).perform();
    order.push(await app.executeScript(
      "return arguments[0].find((s) => document.activeElement.matches(s)) ?? document.activeElement.outerHTML.slice(0, 60)",
      LINE_FIELDS));
  }
  return order;
}

/** A real pointer click at the centre of the element as it is drawn: no scrolling first. */
async function clickWhereShown(app, selector) {
  const [x, y, width, height] = await app.executeScript(
    "const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2), innerWidth, innerHeight];",
    selector);
  assert.ok(x >= 0 && x < width && y >= 0 && y < height, `${selector} drawn at ${x}, ${y}: outside the ${width} × ${height} window`);
  await app.driver.actions().move({ x, y, origin: "viewport" }).click().perform();
}

test("at 800 × 600 every field of a new invoice's first line is in the window, none covered, in the same keyboard order; the picker, adding and removing work", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await resizeTo(app, 800, 600);
    await app.goto("/invoices/new");
    await app.waitForSelector(`${LINE} [data-col="discount"]`);
    const selectors = [...LINE_FIELDS, ...LINE_AMOUNTS].map((s) => `${LINE} ${s}`);
    assert.deepEqual(await app.executeScript(PLACEMENT_PROBLEMS, selectors), []);
    // Two rows: the numbers below the product and description, each under its own label.
    const rows = await app.executeScript(`
      const top = (s) => document.querySelector(arguments[0] + " " + s).getBoundingClientRect().top;
      return { first: top('[data-col="description"]'), second: top('[data-col="discount"]'),
               labels: [...document.querySelectorAll(arguments[0] + " [data-cell-label]")].map((l) => l.textContent) };`, LINE);
    assert.ok(rows.second > rows.first, `the numbers in a row of their own: ${JSON.stringify(rows)}`);
    assert.deepEqual(rows.labels, ["Qty", "Unit Price", "Amount", "Disc%", "Tax%", "Total"]);
    assert.deepEqual(await tabOrder(app), LINE_FIELDS.slice(1));

    // The product picker fills the line as in the wide editor.
    await seedLicence(app);
    await app.goto("/invoices/new");
    await pick(app, `${LINE} [data-picker="product"]`, "Lic", "Licence");
    assert.equal(await fieldValue(app, `${LINE} [data-col="description"]`), "Licence");
    assert.deepEqual((await totalsBox(app, '[data-totals="editor"]')).at(-1), ["Total", "R 115.00"]);

    // Adding and removing a line as in the wide editor.
    await app.clickByText("Add Line Item", { exact: true });
    await app.waitForSelector('[data-line-index="1"] [data-col="discount"]');
    await clickWhereShown(app, '[data-line-index="1"] [data-action="delete-line"]');
    await waitUntil(async () =>
      (await app.executeScript("return document.querySelectorAll('[data-line-index]').length")) === 1, { message: "the second line gone" });
  }));

test("at 800 × 600 a discount typed into the line's Disc% reaches its total, the totals box and the saved line", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await resizeTo(app, 800, 600);
    await app.goto("/invoices/new");
    await app.waitForSelector(`${LINE} [data-col="discount"]`);
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await typeOver(app, `${LINE} [data-col="description"]`, "Consulting");
    await typeOver(app, `${LINE} [data-col="quantity"]`, "2");
    await typeOver(app, `${LINE} [data-col="unit-price"]`, "100");

    // Where the user sees the field: a click there, then the keys.
    await clickWhereShown(app, `${LINE} [data-col="discount"]`);
    assert.equal(await app.executeScript("return document.activeElement.dataset.col ?? null"), "discount");
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).sendKeys("10", Key.TAB).perform();
    assert.equal(await app.executeScript("return document.activeElement.dataset.col ?? null"), "tax-rate");
    // 2 × 100 less 10 %, with 15 % VAT.
    await waitUntil(async () =>
      (await app.executeScript("return document.querySelector(arguments[0]).textContent", `${LINE} [data-col="total"]`)) === "R 207.00", { message: "the line's total" });
    assert.deepEqual((await totalsBox(app, '[data-totals="editor"]')).at(-1), ["Total", "R 207.00"]);

    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    assert.deepEqual(await app.sql("SELECT quantity, unit_price, discount_percent FROM line_items"), [
      { quantity: 2, unit_price: 100, discount_percent: 10 },
    ]);
  }));

const LONG = "Khumalo Brothers Engineering and Plumbing Supplies (Pty) Ltd of Greater Johannesburg";

/** One record in every list, each with a long name and amounts of five figures. */
async function seedLists(app) {
  const rows = [
    ["INSERT INTO contacts (id, display_name, company_name, email, phone, role, created_at, updated_at) VALUES ('c-1', ?, ?, 'accounts@khumalo-brothers.example.co.za', '+27 11 555 0199', 'client', ?, ?)", [LONG, LONG]],
    ["INSERT INTO contacts (id, display_name, company_name, email, role, created_at, updated_at) VALUES ('c-2', ?, ?, 'orders@supplier.example', 'supplier', ?, ?)", [`Supplier ${LONG}`, LONG]],
    ["INSERT INTO categories (id, name, type, created_at) VALUES ('cat-1', 'Office supplies and stationery for the whole team', 'both', ?)", []],
    ["INSERT INTO products (id, name, sku, unit_price, cost, stock_tracked, stock_on_hand, category_id, created_at, updated_at) VALUES ('p-1', ?, 'SKU-LONG-000123456', 12345.67, 9876.54, 1, 120, 'cat-1', ?, ?)", [`Product ${LONG}`]],
    ["INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('i-1', 'INV-0001', 'partiallyPaid', '2026-02-01', '2026-03-03', 'c-1', ?, ?)", []],
    ["INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-1', 'i-1', 'Work', 10, 4321.09, 15, ?)", []],
    ["INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES ('q-1', 'QUO-0001', 'sent', '2026-02-01', '2026-03-03', 'c-1', ?, ?)", []],
    ["INSERT INTO line_items (id, quote_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-2', 'q-1', 'Work', 10, 4321.09, 15, ?)", []],
    ["INSERT INTO purchase_orders (id, number, status, issue_date, expected_delivery_date, vendor_id, created_at, updated_at) VALUES ('po-1', 'PO-0001', 'acknowledged', '2026-02-01', '2026-03-03', 'c-2', ?, ?)", []],
    ["INSERT INTO line_items (id, purchase_order_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-3', 'po-1', 'Work', 10, 4321.09, 15, ?)", []],
    ["INSERT INTO expenses (id, date, amount, tax_amount, category_id, vendor_id, reference, created_at, updated_at) VALUES ('e-1', '2026-02-01', 49691.54, 6481.51, 'cat-1', 'c-2', 'A long reference for the expense, REF-2026-000123', ?, ?)", []],
  ];
  for (const [query, values] of rows) {
    const stamps = (query.match(/\?/g) ?? []).length - values.length;
    await app.sql(query, [...values, ...Array(stamps).fill(STAMP)]);
  }
}

// Every column head and every cell of the first row in the window; the list itself not
// scrolling sideways; the cells cut short carrying their full text; amounts and dates whole.
const LIST_PROBLEMS = `
const problems = [];
const inWindow = (el, what) => {
  const r = el.getBoundingClientRect();
  if (r.left < -0.5 || r.right > innerWidth + 0.5 || r.width === 0) problems.push(what + " outside the window " + JSON.stringify([r.left, r.right].map(Math.round)));
};
const heads = [...document.querySelectorAll("main thead th")];
heads.forEach((th) => inWindow(th, "head " + th.textContent));
const row = document.querySelector("main tbody tr");
[...row.cells].forEach((td, i) => {
  inWindow(td, "cell under " + heads[i].textContent);
  if (td.scrollWidth > td.clientWidth + 1) problems.push("cell under " + heads[i].textContent + " overflows");
});
for (const td of row.querySelectorAll("td[title]")) {
  const text = td.firstElementChild;
  if (text.scrollWidth > text.clientWidth + 1 && !td.title) problems.push("cut cell without its text: " + td.textContent);
}
for (const money of row.querySelectorAll("[data-money]")) {
  if (money.getClientRects().length !== 1 || money.getBoundingClientRect().height > 24) problems.push("amount over two lines: " + money.textContent);
}
const scroller = document.querySelector("main table").parentElement;
if (scroller.scrollWidth > scroller.clientWidth) problems.push("the list scrolls sideways");
return problems;`;

test("at 800 × 600 every list shows all its column heads in the window, long names cut and shown whole on hover", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedLists(app);
    await resizeTo(app, 800, 600);
    const lists = [
      ["/invoices", "INV-0001", ["Number", "Customer", "Issued", "Due", "Status", "Total", "Outstanding"], LONG],
      ["/quotes", "QUO-0001", ["Number", "Customer", "Issued", "Expires", "Status", "Total"], LONG],
      ["/customers", "accounts@khumalo-brothers.example.co.za", ["Name", "Company", "Email", "Phone", "Role"], LONG],
      ["/suppliers", "orders@supplier.example", ["Name", "Company", "Email", "Phone", "Role"], `Supplier ${LONG}`],
      ["/products", "R 12,345.67", ["Name", "SKU", "Type", "Selling Price", "Cost", "Stock", "Category"], `Product ${LONG}`],
      ["/purchase-orders", "PO-0001", ["Number", "Vendor", "Issued", "Expected", "Status", "Total"], `Supplier ${LONG}`],
      ["/expenses", "R 49,691.54", ["Date", "Vendor", "Category", "Reference", "Status", "Amount", "VAT"], `Supplier ${LONG}`],
    ];
    for (const [route, shown, heads, longName] of lists) {
      await app.goto(route);
      await app.waitForText(shown, { within: "main tbody" });
      const found = await app.executeScript("return [...document.querySelectorAll('main thead th')].map((th) => th.textContent)");
      assert.deepEqual(found, heads, route);
      assert.deepEqual(await app.executeScript(LIST_PROBLEMS), [], route);
      const titles = await app.executeScript("return [...document.querySelectorAll('main tbody tr td[title]')].map((td) => td.title)");
      assert.ok(titles.includes(longName), `${route}: the long name whole on hover in ${JSON.stringify(titles)}`);
    }
  }));

/** A second record of each kind with amounts of seven figures and a long number. */
async function seedLargeAmounts(app) {
  const rows = [
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('i-2', 'INV-2026-000123', 'overdue', '2026-02-02', '2026-03-04', 'c-1', ?, ?)",
    "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-4', 'i-2', 'Plant', 1, 1073537.30, 15, ?)",
    "INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES ('q-2', 'QUO-2026-000123', 'accepted', '2026-02-02', '2026-03-04', 'c-1', ?, ?)",
    "INSERT INTO line_items (id, quote_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-5', 'q-2', 'Plant', 1, 1073537.30, 15, ?)",
    "INSERT INTO purchase_orders (id, number, status, issue_date, expected_delivery_date, vendor_id, created_at, updated_at) VALUES ('po-2', 'PO-2026-000123', 'received', '2026-02-02', '2026-03-04', 'c-2', ?, ?)",
    "INSERT INTO line_items (id, purchase_order_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('l-6', 'po-2', 'Plant', 1, 1073537.30, 15, ?)",
    "INSERT INTO products (id, name, sku, unit_price, cost, stock_tracked, stock_on_hand, category_id, created_at, updated_at) VALUES ('p-2', 'Excavator hire', 'SKU-LONG-000123457', 1234567.89, 987654.32, 1, 100000, 'cat-1', ?, ?)",
    "INSERT INTO expenses (id, date, amount, tax_amount, category_id, vendor_id, reference, created_at, updated_at) VALUES ('e-2', '2026-02-02', 1234567.89, 161030.59, 'cat-1', 'c-2', 'REF-2026-000124', ?, ?)",
  ];
  await seedStamped(app, rows);
  await app.sql("UPDATE app_settings SET show_advanced_features = 1");
}

// Every row of the list as drawn: nothing between the table and the page area scrolls
// sideways or cuts it; each head and cell in the window with its text whole, but for the
// free-text cells, which may be cut short when they carry their whole text as the title.
const WIDTH_PROBLEMS = `
const problems = [];
const main = document.querySelector("main");
const table = main.querySelector("table");
// Whether a box moves sideways when asked to: at a fractional scale its whole-pixel
// widths can differ by one where nothing can scroll.
for (let box = table.parentElement; box && box !== main.parentElement; box = box.parentElement) {
  box.scrollLeft = 10000;
  const moved = box.scrollLeft;
  box.scrollLeft = 0;
  if (moved > 0) problems.push("<" + box.tagName.toLowerCase() + "> scrolls sideways by " + moved + ": " + box.scrollWidth + " > " + box.clientWidth);
}
const cut = (el) => el.scrollWidth > el.clientWidth + 1;
for (const cell of table.querySelectorAll("th, td")) {
  const name = cell.tagName.toLowerCase() + " " + JSON.stringify(cell.textContent.trim().slice(0, 24));
  const r = cell.getBoundingClientRect();
  if (r.left < -0.5 || r.right > innerWidth + 0.5) problems.push(name + " outside the window");
  if (cell.matches("td[title]")) {
    if (cut(cell.firstElementChild) && cell.title !== cell.textContent) problems.push(name + " cut without its whole text");
  } else if (cut(cell) || [...cell.querySelectorAll("*")].some(cut)) problems.push(name + " cut");
}
return problems;`;

const WIDTH_LISTS = [
  ["/invoices", "INV-2026-000123"], ["/quotes", "QUO-2026-000123"], ["/customers", "accounts@khumalo-brothers.example.co.za"],
  ["/suppliers", "orders@supplier.example"], ["/products", "R 1,234,567.89"], ["/purchase-orders", "PO-2026-000123"],
  ["/expenses", "R 1,234,567.89"], ["/categories", "Office supplies and stationery for the whole team"],
];

/** The problems of every list page at the window's present size, named by route. */
async function listWidthProblems(app, where) {
  const problems = [];
  for (const [route, shown] of WIDTH_LISTS) {
    await app.goto(route);
    await app.waitForText(shown, { within: "main tbody" });
    await app.waitForPaint();
    for (const problem of await app.executeScript(WIDTH_PROBLEMS)) problems.push(`${route} at ${where}: ${problem}`);
  }
  return problems;
}

test("at every width from 800 px up every list fits: no sideways scrolling, every head and amount whole", { timeout: 300000 }, (t) =>
  withApp(t, { timeout: 300000 }, async (app) => {
    await app.goto("/");
    await seedLists(app);
    await seedLargeAmounts(app);
    const problems = [];
    // 960 is half a 1920 screen.
    for (const width of [800, 880, 960, 1024, 1280]) {
      await resizeTo(app, width, 800);
      problems.push(...await listWidthProblems(app, `${width} px`));
    }
    assert.deepEqual(problems, []);
  }));

test("with the desktop's text at 1.5 × (GDK_DPI_SCALE) a 1280 × 800 window's lists fit too", { timeout: 180000 }, (t) =>
  withApp(t, { timeout: 180000, programEnvironment: { GDK_DPI_SCALE: "1.5" } }, async (app) => {
    await app.goto("/");
    await seedLists(app);
    await seedLargeAmounts(app);
    await app.resizeWindow(1280, 800);
    // The page is drawn at 1.5 ×: 1280 window pixels hold 853 of the page's.
    await waitUntil(async () => (await app.executeScript("return innerWidth")) === 853, { message: "the page at 1.5 ×" });
    assert.deepEqual(await listWidthProblems(app, "1.5 ×"), []);
  }));

test("at 1280 × 800 the line editor keeps one row a line, its column heads and the same keyboard order", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/invoices/new");
    await app.waitForSelector(`${LINE} [data-col="discount"]`);
    assert.deepEqual(await app.executeScript("return [innerWidth, innerHeight]"), [1280, 800]);
    const layout = await app.executeScript(`
      const line = document.querySelector(arguments[0]);
      const box = (s) => line.querySelector(s).getBoundingClientRect();
      const middles = arguments[1].map((s) => { const r = box(s); return r.top + r.height / 2; });
      const widths = ['[data-picker="product"]', '[data-col="quantity"]', '[data-col="unit-price"]', '[data-col="discount"]', '[data-col="tax-rate"]']
        .map((s) => Math.round(box(s).width));
      const heads = [...document.querySelectorAll("[data-column-heads] > span")].filter((s) => s.getClientRects().length).map((s) => s.textContent);
      const labels = [...line.querySelectorAll("[data-cell-label]")].filter((s) => s.getClientRects().length).length;
      const lines = document.querySelector("[data-lines]");
      return { oneRow: Math.max(...middles) - Math.min(...middles) < 2, widths, heads, labels, scrolls: lines.scrollWidth > lines.clientWidth };`,
      LINE, [...LINE_FIELDS, ...LINE_AMOUNTS]);
    assert.deepEqual(layout, {
      oneRow: true,
      // The grid's fixed columns.
      widths: [150, 70, 96, 56, 56],
      heads: ["", "Product", "Description", "Qty", "Unit Price", "Amount", "Disc%", "Tax%", "Total", ""],
      labels: 0,
      scrolls: false,
    });
    assert.deepEqual(await tabOrder(app), LINE_FIELDS.slice(1));
  }));

// Long values without a single place to break, as real books hold them.
const UNBROKEN = {
  sku: "SKU-" + "0123456789ABCDEF".repeat(3) + "0123456789AB",   // 64 characters
  name: "Industrial-Grade-Stainless-Steel-Hydraulic-Pipe-Fitting-Assembly-Kit-XL",
  email: "accounts.receivable.department@khumalo-brothers-engineering-and-plumbing.example.co.za",
  account: "ACC-KHUMALO-BROTHERS-0000000000000000000123",
  number: "INV-2026-KHUMALO-BROTHERS-000000000000000000000123",
  quote: "QUO-2026-KHUMALO-BROTHERS-000000000000000000000456",
  po: "PO-WCA-2026-PROCUREMENT-DEPARTMENT-0000000000000117",
  reference: "REF-WCA-2026-INFRASTRUCTURE-UPGRADE-000000000000000042",
  id: "po-" + "0123456789abcdef".repeat(4),
};
async function seedUnbroken(app) {
  const v = UNBROKEN;
  await app.sql("INSERT INTO products (id, name, sku, type, unit_price, created_at, updated_at) VALUES ('p-long', ?, ?, 'service', 1500, ?, ?)",
    [v.name, v.sku, STAMP, STAMP]);
  await app.sql("INSERT INTO contacts (id, display_name, company_name, email, reference_code, role, created_at, updated_at) VALUES ('c-long', ?, ?, ?, ?, 'client', ?, ?)",
    [v.name, v.name, v.email, v.account, STAMP, STAMP]);
  await app.sql("INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, po_number, reference, created_at, updated_at) VALUES ('i-long', ?, 'sent', '2026-12-17', '2027-01-16', 'c-long', ?, ?, ?, ?)",
    [v.number, v.po, v.reference, STAMP, STAMP]);
  await app.sql("INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, reference, created_at, updated_at) VALUES ('q-long', ?, 'sent', '2026-12-17', '2027-01-16', 'c-long', ?, ?, ?)",
    [v.quote, v.reference, STAMP, STAMP]);
}

// Each text that holds one of the values: its extent inside every box around it up to the
// page area, its own box not cutting it, clear of every button and badge; and the page
// not scrolling sideways.
const LONG_VALUE_PROBLEMS = `
const problems = [];
const main = document.querySelector("main");
const controls = [...main.querySelectorAll('[data-slot="button"], [data-slot="badge"], a')].map((el) => [el, el.getBoundingClientRect()]);
const walker = document.createTreeWalker(main, NodeFilter.SHOW_TEXT);
let found = 0;
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const value = arguments[0].find((v) => node.data.includes(v));
  if (!value) continue;
  found++;
  const range = document.createRange();
  range.selectNodeContents(node);
  const text = range.getBoundingClientRect();
  const name = value.slice(0, 20) + "… in <" + node.parentElement.tagName.toLowerCase() + ">";
  for (let box = node.parentElement; box && box !== main.parentElement; box = box.parentElement) {
    const r = box.getBoundingClientRect();
    if (text.left < r.left - 0.5 || text.right > r.right + 0.5) {
      problems.push(name + " runs out of <" + box.tagName.toLowerCase() + " " + (box.className || "") .toString().slice(0, 40) + "> " + JSON.stringify([text.left, text.right, r.left, r.right].map(Math.round)));
      break;
    }
  }
  // Broken into lines, not squeezed into a sliver beside the other fields.
  if (text.width < 80) problems.push(name + " squeezed to " + Math.round(text.width) + " px");
  const own = node.parentElement;
  if (own.scrollWidth > own.clientWidth + 1) problems.push(name + " is cut: " + own.scrollWidth + " > " + own.clientWidth);
  for (const [control, r] of controls) {
    if (control.contains(node)) continue;
    const overlaps = [...range.getClientRects()].some((t) => t.left < r.right && t.right > r.left && t.top < r.bottom && t.bottom > r.top);
    if (overlaps) problems.push(name + " runs under " + JSON.stringify(control.textContent.trim()));
  }
}
if (!found) problems.push("no long value on the page");
if (main.scrollWidth > main.clientWidth) problems.push("the page scrolls sideways: " + main.scrollWidth + " > " + main.clientWidth);
return problems;`;

test("long unbroken SKUs, names, numbers, references and e-mails stay inside their boxes on every detail page", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedUnbroken(app);
    const v = UNBROKEN;
    const pages = [
      ["/products/p-long", v.sku, [v.sku, v.name]],
      ["/customers/c-long", v.email, [v.name, v.email, v.account]],
      ["/invoices/i-long", v.po, [v.number, v.name, v.po, v.reference]],
      ["/quotes/q-long", v.quote, [v.quote, v.name, v.reference]],
      [`/purchase-orders/${v.id}`, v.id, [v.id]],
      [`/expenses/${v.id}`, v.id, [v.id]],
    ];
    const problems = [];
    for (const [width, height] of [[800, 600], [1280, 800]]) {
      await resizeTo(app, width, height);
      for (const [route, shown, values] of pages) {
        await app.goto(route);
        await app.waitForText(shown, { within: "main" });
        await app.waitForPaint();
        for (const problem of await app.executeScript(LONG_VALUE_PROBLEMS, values)) problems.push(`${route} at ${width} × ${height}: ${problem}`);
      }
    }
    assert.deepEqual(problems, []);
  }));

// Each select of the page as drawn: the choice it shows must be whole in its trigger,
// neither cut short on its line nor pushed onto a hidden second one.
const CUT_CHOICES = `
return [...document.querySelectorAll('main [data-slot="select-value"]')].filter((value) => {
  const r = value.getBoundingClientRect();
  return r.width > 0 && (value.scrollWidth > value.clientWidth + 1 || value.scrollHeight > value.clientHeight + 1);
}).map((value) => value.closest("[data-slot=select-trigger]").id + ": " + value.textContent.trim());`;

test("at 800 × 600 every select on the settings pages shows its whole choice, the longest currency too", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await resizeTo(app, 800, 600);
    // The longest currency's name, so the check holds for every choice the list offers.
    await app.sql("UPDATE business_profile SET default_currency = 'NZD'");
    for (const route of ["/settings/business-profile", "/settings/app"]) {
      await app.goto(route);
      await app.waitForSelector('main [data-slot="select-value"]');
      await app.waitForPaint();
      assert.deepEqual(await app.executeScript(CUT_CHOICES), [], `${route}: choices cut`);
    }
  }));

test("at 800 × 600 every select of the record and document forms shows its whole choice; a long category ends in an ellipsis and is whole in the title", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    const category = "Office supplies and stationery for the whole team";
    await app.sql("INSERT INTO categories (id, name, type, created_at) VALUES ('cat-long', ?, 'both', ?)", [category, STAMP]);
    await app.sql("INSERT INTO products (id, name, category_id, created_at, updated_at) VALUES ('p-cat', 'Paper', 'cat-long', ?, ?)", [STAMP, STAMP]);
    await resizeTo(app, 800, 600);
    const forms = ["/customers/new", "/suppliers/new", "/products/new", "/invoices/new", "/quotes/new"];
    for (const route of forms) {
      await app.goto(route);
      await app.waitForSelector('main [data-slot="select-value"]');
      await app.waitForPaint();
      assert.deepEqual(await app.executeScript(CUT_CHOICES), [], `${route}: choices cut`);
    }
    // Longer than any box at this width: cut with an ellipsis, whole on hover.
    await app.goto("/products/p-cat/edit");
    await app.waitForText(category, { within: "#product-category" });
    await app.waitForPaint();
    assert.deepEqual(await app.executeScript(CUT_CHOICES), [`product-category: ${category}`]);
    assert.deepEqual(await app.executeScript(`
      const trigger = document.getElementById("product-category");
      return [getComputedStyle(trigger.querySelector('[data-slot="select-value"]')).textOverflow, trigger.title];`), ["ellipsis", category]);
  }));
