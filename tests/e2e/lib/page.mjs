// Helpers that act inside the page through WebDriver: the shell's invoke bridge,
// SQL through the real SQL plugin, finding and clicking elements by their text.
import { By, Key } from "selenium-webdriver";
import { waitUntil } from "./wait.mjs";

const DATABASE_URL = "sqlite:zell.db";

// Runs in the page: settles `window.__webshell.invoke` into a plain record, so that a
// refusal comes back as data instead of a WebDriver error. A body (base64) is sent
// as raw bytes, the way the front end sends file contents.
const INVOKE_SCRIPT = `
const done = arguments[arguments.length - 1];
const [command, args, body] = arguments;
const describe = (error) => ({ ok: false, errorType: typeof error,
  error: typeof error === "string" ? error : (error && error.message) || String(error) });
try {
  let bytes;
  if (body !== null) {
    const text = atob(body);
    bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  }
  const call = bytes === undefined ? window.__webshell.invoke(command, args)
                                   : window.__webshell.invoke(command, args, bytes);
  Promise.resolve(call).then(
    (value) => done({ ok: true, value: value === undefined ? null : value }),
    (error) => done(describe(error)));
} catch (error) { done(describe(error)); }
`;

/**
 * Calls a native command from the page: `{ ok: true, value }` or `{ ok: false, error }`
 * (error is the rejection's text; errorType its JavaScript type). `options.body` (a
 * Buffer or Uint8Array) travels as raw bytes.
 */
export async function invoke(driver, command, args = {}, options = {}) {
  const body = options.body === undefined ? null : Buffer.from(options.body).toString("base64");
  return driver.executeAsyncScript(INVOKE_SCRIPT, command, args, body);
}

/** Like invoke, but returns the value and throws on a refusal. */
export async function invokeOk(driver, command, args = {}, options = {}) {
  const result = await invoke(driver, command, args, options);
  if (!result.ok) throw new Error(`${command} was refused: ${result.error}`);
  return result.value;
}

const READS = /^\s*(select|with|pragma|values|explain)\b|\breturning\b/i;

/**
 * Runs SQL against the program's own database (sqlite:zell.db) through the SQL plugin,
 * as the front end does. Reads (SELECT, WITH, PRAGMA, ... RETURNING) return rows;
 * other statements return [rowsAffected, lastInsertId]. Throws on an SQL error.
 */
export async function sql(driver, query, values = []) {
  return READS.test(query) ? sqlSelect(driver, query, values) : sqlExecute(driver, query, values);
}

export async function sqlSelect(driver, query, values = []) {
  const db = await invokeOk(driver, "plugin:sql|load", { db: DATABASE_URL });
  return invokeOk(driver, "plugin:sql|select", { db, query, values });
}

export async function sqlExecute(driver, query, values = []) {
  const db = await invokeOk(driver, "plugin:sql|load", { db: DATABASE_URL });
  return invokeOk(driver, "plugin:sql|execute", { db, query, values });
}

/**
 * Starts an async script in the page without waiting for it (for calls that wait on
 * a native dialog). `body` is the text of an async function body; the arguments are
 * available as `args`. Returns a handle whose `result()` waits for the outcome:
 * `{ ok: true, value }` or `{ ok: false, error }`.
 */
export async function begin(driver, body, ...args) {
  const id = await driver.executeScript(`
    const store = (window.__e2ePending ??= { next: 0, calls: {} });
    const id = String(store.next++);
    const args = arguments[0];
    const run = async (args) => { ${body} };
    store.calls[id] = Promise.resolve().then(() => run(args)).then(
      (value) => ({ ok: true, value: value === undefined ? null : value }),
      (error) => ({ ok: false, errorType: typeof error,
        error: typeof error === "string" ? error : (error && error.message) || String(error) }));
    return id;`, args);
  return {
    id,
    result: (timeoutMs = 15000) => driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const timer = setTimeout(() => done({ ok: false, error: "e2e: still pending after " + arguments[1] + " ms" }), arguments[1]);
      window.__e2ePending.calls[arguments[0]].then((r) => { clearTimeout(timer); done(r); });`, id, timeoutMs),
  };
}

/** Waits for two animation frames, so that what the DOM says is also on screen. */
export async function waitForPaint(driver) {
  await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => requestAnimationFrame(() => done()));`);
}

/**
 * Waits until the page has run the tasks it had queued before this call (a timer of
 * our own, queued now, runs after them: the toaster, for one, shows a toast from such a
 * timer) and drawn their outcome (two animation frames). What an earlier event led to
 * in the page is then in the DOM; to show that something did not happen, wait for this
 * after the event that would have caused it.
 */
export async function waitForQueuedTasks(driver) {
  await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(() => done())), 0);`);
}

/**
 * Wraps the page's confirm (the shell's promise of the native Yes/No answer) so that
 * each answer the page receives is recorded, until the next page load. The page acts on
 * an answer in the task that delivers it, so once an answer is recorded, whatever the
 * page does with it has begun.
 */
export async function recordConfirmAnswers(driver) {
  await driver.executeScript(`
    if (window.__e2eConfirmAnswers) return;
    const answers = (window.__e2eConfirmAnswers = []);
    const confirm = window.confirm;
    window.confirm = (...args) => Promise.resolve(confirm.apply(window, args)).then((yes) => {
      answers.push(yes);
      return yes;
    });`);
}

/** Waits until the page has received `count` confirm answers (see recordConfirmAnswers); returns them. */
export async function waitForConfirmAnswers(driver, count, { timeout = 10000 } = {}) {
  return waitUntil(async () => {
    const answers = await driver.executeScript("return window.__e2eConfirmAnswers ?? null");
    if (answers === null) throw new Error("recordConfirmAnswers was not called on this page");
    return answers.length >= count && answers;
  }, { timeout, message: `the page did not receive ${count} confirm answer(s)` });
}

// Finds the innermost visible element whose whitespace-normalised text contains (or,
// with exact, equals) the text; with `clickable`, the nearest clickable ancestor.
const FIND_BY_TEXT = `
const [text, exact, within, clickable] = arguments;
const norm = (s) => (s || "").replace(/\\s+/g, " ").trim();
const hit = (el) => { const t = norm(el.innerText ?? el.textContent) || norm(el.value) || norm(el.getAttribute("aria-label"));
  return exact ? t === text : t.includes(text); };
const visible = (el) => { const r = el.getBoundingClientRect(); const s = getComputedStyle(el);
  return r.width > 0 && r.height > 0 && s.visibility !== "hidden" && s.display !== "none"; };
const roots = within ? [...document.querySelectorAll(within)] : [document.body];
for (const root of roots) {
  for (const el of [root, ...root.querySelectorAll("*")]) {
    if (!hit(el) || !visible(el)) continue;
    if ([...el.children].some((c) => hit(c) && visible(c))) continue;
    if (!clickable) return el;
    return el.closest('button, a[href], input, select, textarea, label, summary, [role="button"], [role="link"], ' +
      '[role="menuitem"], [role="option"], [role="tab"], [role="checkbox"], [role="radio"], [role="switch"], ' +
      '[role="combobox"]') || el;
  }
}
return null;`;

// Whether FIND_BY_TEXT finds anything, as a boolean: an element handed back could be
// removed (a toast closing) before the driver makes its handle, which it reports as an error.
const SHOWS_TEXT = `return (function () {${FIND_BY_TEXT}}).apply(null, arguments) !== null;`;

/**
 * Waits until an element shows the text; returns that (innermost) element.
 * Options: exact (whole text equal), within (CSS selector of the area), timeout (ms).
 */
export async function waitForText(driver, text, { exact = false, within = null, timeout = 10000 } = {}) {
  return waitUntil(() => driver.executeScript(FIND_BY_TEXT, text, exact, within, false), { timeout, message: `no element showed ${JSON.stringify(text)}` });
}

/** Waits until no visible element shows the text. */
export async function waitForNoText(driver, text, { exact = false, within = null, timeout = 10000 } = {}) {
  await waitUntil(async () => !(await driver.executeScript(SHOWS_TEXT, text, exact, within, false)), { timeout, message: `${JSON.stringify(text)} was still shown` });
}

/** Clicks (a real pointer click) the clickable element that shows the text. */
export async function clickByText(driver, text, { exact = false, within = null, timeout = 10000 } = {}) {
  const element = await waitUntil(() => driver.executeScript(FIND_BY_TEXT, text, exact, within, true), { timeout, message: `nothing clickable showed ${JSON.stringify(text)}` });
  await element.click();
  return element;
}

/** Waits for a CSS selector to match a visible element; returns it. */
export async function waitForSelector(driver, selector, { timeout = 10000 } = {}) {
  return waitUntil(() => driver.executeScript(`
    for (const el of document.querySelectorAll(arguments[0])) {
      const r = el.getBoundingClientRect();
      if (r.width > 0 && r.height > 0) return el;
    }
    return null;`, selector), { timeout, message: `nothing matched ${selector}` });
}

/**
 * Replaces the text of an input or textarea by typing, as a user would (select all,
 * delete, type), so that the page's own input handlers see every change. `target` is
 * a WebElement or a CSS selector.
 */
export async function fill(driver, target, value) {
  const element = typeof target === "string" ? await waitForSelector(driver, target) : target;
  await element.click();
  await element.sendKeys(Key.chord(Key.CONTROL, "a"), Key.BACK_SPACE);
  if (String(value) !== "") await element.sendKeys(String(value));
  return element;
}

/** The input, textarea or select that the visible label text names (for= or nesting). */
export async function fieldByLabel(driver, labelText, { timeout = 10000 } = {}) {
  return waitUntil(() => driver.executeScript(`
    const norm = (s) => (s || "").replace(/\\s+/g, " ").trim();
    for (const label of document.querySelectorAll("label")) {
      if (norm(label.textContent) !== arguments[0]) continue;
      const field = label.htmlFor ? document.getElementById(label.htmlFor)
        : label.querySelector("input, textarea, select, button");
      if (field) return field;
    }
    return null;`, labelText), { timeout, message: `no field labelled ${JSON.stringify(labelText)}` });
}

/** Text of the whole page body (for assertions on what the user sees). */
export async function pageText(driver) {
  return driver.findElement(By.css("body")).getText();
}
