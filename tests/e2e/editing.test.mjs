// Editing keeps what the user typed, on the real window: number fields of the line editor
// and the document discount under real key events.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { pick, seedContact, typeOver } from "./lib/flows.mjs";
import { withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 240000 };
const LINE = '[data-line-index="0"]';
const PRICE = `${LINE} [data-col="unit-price"]`;
const DISCOUNT = '[data-col="doc-discount"]';
/** What a field shows while it holds a text the web view cannot read as a number. */
const UNREADABLE = { text: "", unreadable: true };
const shown = (text) => ({ text, unreadable: false });

// Typed over the field's selected text, then left with Tab. `price`: the line's amount
// (quantity 1) while typing and after leaving; the discount's cases read the taxable
// amount of one line of 100.
const TYPING = [
  { name: ".5", keys: [".5"], focused: shown(".5"), left: shown(".5"), price: [0.5, 0.5] },
  { name: "0.5", keys: ["0.5"], focused: shown("0.5"), left: shown("0.5"), price: [0.5, 0.5] },
  { name: "12.50", keys: ["12.50"], focused: shown("12.50"), left: shown("12.50"), price: [12.5, 12.5] },
  // The web view cannot read a decimal comma: the number stays at the last readable "12",
  // the text stays as typed, and leaving the field shows the 0 it counts as.
  { name: "12,50", keys: ["12,50"], focused: UNREADABLE, left: shown("0"), price: [12, 0] },
  { name: "-3", keys: ["-3"], focused: shown("-3"), left: shown("-3"), price: [-3, -3] },
  { name: "1e3", keys: ["1e3"], focused: shown("1e3"), left: shown("1e3"), price: [1000, 1000] },
  { name: "clear and retype", keys: [Key.BACK_SPACE, "7"], focused: shown("7"), left: shown("7"), price: [7, 7] },
  { name: "clear and leave", keys: [Key.BACK_SPACE], focused: shown(""), left: shown("0"), price: [0, 0] },
  { name: "paste", paste: "12.50", focused: shown("12.50"), left: shown("12.50"), price: [12.5, 12.5] },
];

const money = (amount) => {
  const [whole, cents] = Math.abs(amount).toFixed(2).split(".");
  return `${amount < 0 ? "-" : ""}R ${whole.replace(/\B(?=(\d{3})+$)/g, ",")}.${cents}`;
};

/** The field's text (or that it holds an unreadable one), whether it has the focus, and an amount. */
const fieldState = (app, selector, amountSelector) =>
  app.executeScript(
    `const field = document.querySelector(arguments[0]);
     return { text: field.value, unreadable: field.validity.badInput, focused: document.activeElement === field,
              amount: document.querySelector(arguments[1]).textContent.trim() };`,
    selector,
    amountSelector,
  );

/** Types one case into the field with real key events and leaves it with Tab. */
async function typeCase(app, selector, amountSelector, { keys, paste }) {
  if (paste !== undefined) {
    // Onto the clipboard through the description field, as a user would copy it.
    await typeOver(app, `${LINE} [data-col="description"]`, paste);
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("a").sendKeys("c").keyUp(Key.CONTROL).perform();
  }
  const field = await app.waitForSelector(selector);
  await field.click();
  await field.sendKeys(Key.chord(Key.CONTROL, "a"));
  if (paste !== undefined) await field.sendKeys(Key.chord(Key.CONTROL, "v"));
  else for (const key of keys) await field.sendKeys(key);
  const focused = await fieldState(app, selector, amountSelector);
  await field.sendKeys(Key.TAB);
  const left = await fieldState(app, selector, amountSelector);
  return { focused, left };
}

test("number fields keep the text as typed and the totals follow what parses", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await seedContact(app, "c-acme", "Acme Trading");
    await app.goto("/invoices/new");
    await app.waitForSelector(PRICE);

    const amount = `${LINE} [data-col="amount"]`;
    for (const testCase of TYPING) {
      const { focused, left } = await typeCase(app, PRICE, amount, testCase);
      const [whileTyping, afterwards] = testCase.price;
      assert.deepEqual(focused, { ...testCase.focused, focused: true, amount: money(whileTyping) }, `unit price ${testCase.name}, typing`);
      assert.deepEqual(left, { ...testCase.left, focused: false, amount: money(afterwards) }, `unit price ${testCase.name}, left`);
    }

    // The document discount on one line of 100 (VAT 15 %): the taxable amount is 100 − d.
    await typeOver(app, PRICE, "100");
    const taxable = '[data-totals="editor"] [data-total="Taxable Amount"] > :last-child';
    for (const testCase of TYPING) {
      const { focused, left } = await typeCase(app, DISCOUNT, taxable, testCase);
      const [whileTyping, afterwards] = testCase.price.map((d) => 100 - d);
      assert.deepEqual(focused, { ...testCase.focused, focused: true, amount: money(whileTyping) }, `discount ${testCase.name}, typing`);
      assert.deepEqual(left, { ...testCase.left, focused: false, amount: money(afterwards) }, `discount ${testCase.name}, left`);
    }

    // A negative quantity is the web view's to refuse when the form is submitted.
    await typeOver(app, `${LINE} [data-col="quantity"]`, "-3");
    assert.equal(await app.executeScript("return document.querySelector('form').checkValidity()"), false);

    // What is stored is what was typed: 0.5 × 12.50 less 2.5 %.
    await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
    await typeOver(app, `${LINE} [data-col="description"]`, "Half hour");
    await typeOver(app, `${LINE} [data-col="quantity"]`, ".5");
    await typeOver(app, PRICE, "12.50");
    await typeOver(app, DISCOUNT, "2.5");
    await app.clickByText("Create Invoice", { exact: true });
    await app.waitForText("Invoice created");
    assert.deepEqual(await app.sql("SELECT i.discount_percent, l.quantity, l.unit_price FROM invoices i JOIN line_items l ON l.invoice_id = i.id"), [
      { discount_percent: 2.5, quantity: 0.5, unit_price: 12.5 },
    ]);
  }));
