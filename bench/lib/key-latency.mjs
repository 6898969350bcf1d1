// What a key costs in a text field of the real window, for the benches that type through
// the X server: for each key, the time from the key event's own time stamp to the end of
// the frame that shows it (its latency), and the time the page spent handling it (keydown
// to the end of its input event's handlers).
import { waitUntil } from "../../tests/e2e/lib/index.mjs";
import { xdotool } from "../../tests/e2e/lib/native.mjs";

/** Run in the page on the field (a selector, arguments[0]) before it is typed into. */
export const RECORD_KEYS = `
  const log = (window.__typing = { keys: [], frames: [] });
  let last = performance.now();
  const frame = (now) => { log.frames.push(now - last); last = now; if (log.frames.length < 2000) requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  const field = document.querySelector(arguments[0]);
  field.addEventListener("keydown", (e) => {
    const key = { stamp: e.timeStamp, start: performance.now() };
    log.keys.push(key);
    requestAnimationFrame(() => setTimeout(() => (key.shown = performance.now())));
  }, { capture: true });
  field.addEventListener("input", () => {
    const key = log.keys[log.keys.length - 1];
    if (key) queueMicrotask(() => (key.handled = performance.now()));
  });`;

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)] ?? NaN;
export const p90 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.9)] ?? NaN;

/** A real pointer click (through the X server) near the left edge of the element, scrolled into view. */
export async function clickOn(app, selector) {
  const point = await app.executeScript(`const el = document.querySelector(arguments[0]); el.scrollIntoView({ block: "center" });
    const r = el.getBoundingClientRect(); return [Math.round(r.left + Math.min(20, r.width / 2)), Math.round(r.top + r.height / 2)];`, selector);
  await xdotool(["mousemove", "--window", app.mainWindow, String(point[0]), String(point[1]), "click", "1"]);
}

/** Once every key recorded since RECORD_KEYS has been shown: { latency, handling, frames } in ms. */
export async function recordedKeys(app, { timeout = 60000 } = {}) {
  await waitUntil(() => app.executeScript("return window.__typing.keys.every((k) => k.shown)"), { timeout, message: "frames after the keys" });
  const keys = await app.executeScript("return window.__typing.keys");
  const frames = await app.executeScript("return window.__typing.frames.slice(1)");
  return {
    latency: keys.map((k) => k.shown - k.stamp),
    handling: keys.filter((k) => k.handled).map((k) => k.handled - k.start),
    frames,
  };
}
