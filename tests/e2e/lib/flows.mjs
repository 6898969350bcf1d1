// Steps the contact, invoice and quote tests take alike on the real window: typing over
// a field, a real click (X input) where an element is drawn, choosing in a picker,
// reading a totals box, and entering the worked example.
import { Key } from "selenium-webdriver";

import { xdotool } from "./native.mjs";
import { waitUntil } from "./wait.mjs";

/** The timestamp of every seeded row. */
export const STAMP = "2026-01-01T00:00:00.000Z";
export const POPOVER = '[data-slot="popover-content"]';

/** Selects the field's whole text and types over it, so a number input never passes through "". */
export async function typeOver(app, selector, value) {
  const element = await app.waitForSelector(selector);
  await element.click();
  await element.sendKeys(Key.chord(Key.CONTROL, "a"));
  await element.sendKeys(String(value));
}

/**
 * A real pointer click (X input) at the centre of the element as it is drawn, after the
 * user's own pause of `afterMs`; then the `keys` given (e.g. ["End"], ["ctrl+a"]) and
 * `type`, if given, typed at 12 keys a second. One xdotool run does it all, so the pause
 * is the user's and no test step sits in between.
 */
export async function clickAtCentre(app, selector, { afterMs = 0, keys = [], type } = {}) {
  const [x, y] = await app.executeScript(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`, selector);
  const steps = afterMs > 0 ? ["sleep", (afterMs / 1000).toFixed(3)] : [];
  steps.push("mousemove", "--window", app.mainWindow, String(x), String(y), "click", "1");
  if (keys.length > 0) steps.push("key", ...keys);
  if (type) steps.push("type", "--delay", "83", "--", type);
  await xdotool(steps, { timeout: 5000 + afterMs + (type?.length ?? 0) * 200 });
}

/** Opens a picker, searches and chooses the option; waits until the list has closed. */
export async function pick(app, triggerSelector, search, optionText) {
  await (await app.waitForSelector(triggerSelector)).click();
  const input = await app.waitForSelector(`${POPOVER} [data-slot="command-input"]`);
  await input.sendKeys(search);
  await app.clickByText(optionText, { within: `${POPOVER} [data-slot="command-item"]`, exact: true });
  await app.waitForNoText(optionText, { within: POPOVER });
}

/** The value of the first element the selector finds, null when there is none. */
export const fieldValue = (app, selector) =>
  app.executeScript("return document.querySelector(arguments[0])?.value ?? null", selector);

/** The status the detail page's badge shows. */
export const statusShown = (app) => app.executeScript('return document.querySelector("[data-status]")?.dataset.status ?? null');

/** Which of the given button texts the page shows, in page order. */
export const buttonsShown = (app, texts) =>
  app.executeScript(
    `return [...document.querySelectorAll('[data-slot="button"]')].map((b) => b.textContent.trim())
      .filter((t) => arguments[0].includes(t));`,
    texts,
  );

/**
 * The texts of the toasts shown, read once the toaster is mounted (its library loads on
 * its own) and the page has run the tasks it had queued: a toast is drawn from a timer
 * queued when it is raised.
 */
export async function toastsShown(app) {
  await waitUntil(() => app.executeScript('return document.querySelector(\'section[aria-label^="Notifications"]\') !== null'), { message: "the toaster" });
  await app.waitForQueuedTasks();
  return app.executeScript('return [...document.querySelectorAll("[data-sonner-toast]")].map((t) => t.textContent.trim())');
}

/** The rows of a totals box as [label, amount] pairs. */
export function totalsBox(app, selector) {
  return app.executeScript(
    `return [...document.querySelectorAll(arguments[0] + " [data-total]")].map((row) =>
       [row.firstElementChild.textContent.replace(/\\s+/g, " ").trim(), row.lastElementChild.textContent.trim()]);`,
    selector,
  );
}

/** The worked example's totals at a 5 % document discount, under the box's own labels. */
export const workedTotals = (totalLabel, discountLabel = "Discount (5%)") => [
  ["Subtotal (excl. VAT)", "R 280.00"],
  [discountLabel, "\u2212R 14.00"],
  ["Taxable Amount", "R 266.00"],
  ["VAT", "R 39.90"],
  [totalLabel, "R 305.90"],
];

/** Runs each seeding statement with STAMP for every one of its `?`. */
export async function seedStamped(app, statements) {
  for (const query of statements) await app.sql(query, Array((query.match(/\?/g) ?? []).length).fill(STAMP));
}

/** A customer (role client). */
export async function seedContact(app, id, displayName) {
  await app.sql("INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES (?, ?, 'client', ?, ?)", [
    id, displayName, STAMP, STAMP,
  ]);
}

/** The VAT-inclusive product "Licence" at 115 (p-lic). */
export async function seedLicence(app) {
  await app.sql(
    "INSERT INTO products (id, name, unit_price, tax_rate, is_tax_inclusive, created_at, updated_at) VALUES ('p-lic', 'Licence', 115, 15, 1, ?, ?)",
    [STAMP, STAMP],
  );
}

/** On an open document form: Acme as customer, 2 × 100 less 10 % "Consulting", then a
 *  second line from the product "Licence" (the picker sets its VAT-inclusive flag). */
export async function enterWorkedLines(app) {
  await pick(app, '[data-picker="contact"]', "Acme", "Acme Trading");
  const line0 = '[data-line-index="0"]';
  await typeOver(app, `${line0} [data-col="description"]`, "Consulting");
  await typeOver(app, `${line0} [data-col="quantity"]`, "2");
  await typeOver(app, `${line0} [data-col="unit-price"]`, "100");
  await typeOver(app, `${line0} [data-col="discount"]`, "10");
  await app.clickByText("Add Line Item", { exact: true });
  await pick(app, '[data-line-index="1"] [data-picker="product"]', "Lic", "Licence");
}

/** Records what the page fetches from now on in `window.fetchedUrls` (the web view keeps no
 *  timing entries for its own scheme's files), the workers it starts from now on included:
 *  such a worker starts from a module that loads the worker's own script and then records
 *  its fetches, resolved against that script's address as the worker would. */
export const recordFetches = (app) =>
  app.executeScript(`
    window.fetchedUrls = [];
    const fetch = window.fetch;
    window.fetch = (input, init) => {
      window.fetchedUrls.push(new URL(input instanceof Request ? input.url : String(input), location.href).href);
      return fetch(input, init);
    };
    const PageWorker = window.Worker;
    window.Worker = class extends PageWorker {
      constructor(script, options) {
        const base = new URL(String(script), location.href).href;
        const recorder = \`import \${JSON.stringify(base)};
          const fetch = self.fetch;
          self.fetch = (input, init) => {
            const url = new URL(input instanceof Request ? input.url : String(input), \${JSON.stringify(base)}).href;
            self.postMessage({ fetched: url });
            return fetch(url, init);
          };\`;
        super(URL.createObjectURL(new Blob([recorder], { type: "text/javascript" })), { ...options, type: "module" });
        this.addEventListener("message", (event) => event.data?.fetched && window.fetchedUrls.push(event.data.fetched));
      }
    };`);
