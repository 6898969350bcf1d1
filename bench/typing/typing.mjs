// What each key costs in the forms' text fields: every text field of every form is typed
// into through the X server at 12 keys a second (`xdotool type --delay 150`, a fast
// typist), and the page records, for each key, the time from the key event's own time
// stamp to the end of the frame that shows it (the key's latency), and the time the page
// spent handling it (keydown to the end of its input event's handlers). Then the next
// field is clicked and the text is compared with what was typed.
//
// Usage (under X): node bench/typing/typing.mjs [filter]   (BUILD_DIR, default build;
// filter: a regular expression over "route field", e.g. "products")
import { startApp, waitUntil } from "../../tests/e2e/lib/index.mjs";
import { focusWindow, xdotool } from "../../tests/e2e/lib/native.mjs";
import { RECORD_KEYS, clickOn, median, p90, recordedKeys } from "../lib/key-latency.mjs";

const TEXT = "Grade A hardwood, kiln dried, planed all round x2";
const FORMS = ["/customers/new", "/suppliers/new", "/products/new", "/invoices/new", "/quotes/new", "/settings/business-profile", "/settings/app"];
const filter = process.argv[2] ? new RegExp(process.argv[2]) : null;

const FIELDS = `
  const main = document.querySelector("main");
  const visible = (el) => el.getBoundingClientRect().width > 0;
  return [...main.querySelectorAll('input[type="text"]:not([inputmode]):not([readonly]), input:not([type]), input[type="email"], input[type="tel"], input[type="url"], textarea')]
    .filter(visible).map((el, i) => { el.setAttribute("data-typing", String(i)); return { i, id: el.id, tag: el.tagName }; });`;

const app = await startApp({ waitForRoot: true });
try {
  await focusWindow(app.mainWindow);
  console.log(`== ${TEXT.length} keys at 150 ms a key into each text field; ms: key latency median / p90 / worst, handling median / worst`);
  for (const route of FORMS) {
    await app.goto(route);
    await app.waitForPaint();
    const fields = await waitUntil(async () => {
      const found = await app.executeScript(FIELDS);
      return found.length ? found : null;
    }, { message: `${route} shows no text field` });
    for (const [n, field] of fields.entries()) {
      const name = `${route} ${field.id || field.tag + n}`;
      if (filter && !filter.test(name)) continue;
      const selector = `[data-typing="${field.i}"]`;
      const next = fields[n + 1] ? `[data-typing="${fields[n + 1].i}"]` : `[data-typing="${fields[0].i}"]`;
      await app.executeScript(`const el = document.querySelector(arguments[0]); el.value = ""; el.dispatchEvent(new Event("input", { bubbles: true }));`, selector);
      await app.executeScript(RECORD_KEYS, selector);
      // TYPING_PREPARE: a script run on the field before it is typed into (to try a change).
      if (process.env.TYPING_PREPARE) await app.executeScript(process.env.TYPING_PREPARE, selector);
      await clickOn(app, selector);
      await waitUntil(() => app.executeScript("return document.activeElement === document.querySelector(arguments[0])", selector), { message: `${name} focused` });
      await xdotool(["type", "--delay", "150", "--", TEXT], { timeout: 60000 });
      await clickOn(app, next);
      const typed = await app.executeScript("return document.querySelector(arguments[0]).value", selector);
      const { latency, handling, frames } = await recordedKeys(app);
      if (process.env.TYPING_FRAMES) console.log(`    frames: ${frames.length}, longest ${Math.max(...frames).toFixed(0)} ms, median ${median(frames).toFixed(0)}`);
      // A field that proposes a text of its own (an invoice's number) keeps it beside the keys.
      const whole = typed.includes(TEXT) ? "whole" : `${typed.length} chars, not the text typed: ${JSON.stringify(typed)}`;
      console.log(`  ${name.padEnd(52)} ${median(latency).toFixed(0).padStart(4)} / ${p90(latency).toFixed(0).padStart(4)} / ` +
        `${Math.max(...latency).toFixed(0).padStart(4)}   ${median(handling).toFixed(1).padStart(5)} / ${Math.max(...handling).toFixed(1).padStart(6)}   ${whole}`);
    }
  }
} finally {
  await app.stop();
}
process.exit(0);
