// The program's native dialogs (the page's alert and confirm boxes, the save file
// chooser), found among its X windows and answered with the keyboard the way a user
// would. `program` is { pid, mainWindow } (an App will do).
import fs from "node:fs";
import path from "node:path";

import { focusWindow, pressKeys, typeText, visibleWindows, waitForWindow, waitForWindowGone } from "./native.mjs";

/** Visible X windows of the program other than its main window (its open dialogs). */
export async function openDialogs(program) {
  return (await visibleWindows(program.pid)).filter((id) => id !== program.mainWindow);
}

export async function waitForDialog(program, { title, timeout = 10000, exclude = [] } = {}) {
  return waitForWindow(program.pid, { exclude: [program.mainWindow, ...exclude], title, timeout, what: "dialog" });
}

/**
 * Answers the native Yes/No box (the page's confirm): Yes with Alt+Y, No with Alt+N;
 * `key` overrides the keys (e.g. "Escape"). Waits until the box is gone.
 */
export async function answerQuestion(program, yes, { title, key, timeout = 10000 } = {}) {
  const id = await waitForDialog(program, { title, timeout });
  await focusWindow(id);
  await pressKeys(key ?? (yes ? "alt+y" : "alt+n"));
  await waitForWindowGone(program.pid, id, { what: "question box" });
  return id;
}

/** Closes a native message box (the page's alert) with `key` (default Escape). */
export async function dismissMessage(program, { title, key = "Escape", timeout = 10000 } = {}) {
  const id = await waitForDialog(program, { title, timeout });
  await focusWindow(id);
  await pressKeys(key);
  await waitForWindowGone(program.pid, id, { what: "message box" });
  return id;
}

/**
 * Answers the native save dialog: types the absolute path into its name field and
 * presses Return (and confirms Replace when the file exists); null cancels with
 * Escape. Waits until every dialog it opened is gone.
 */
export async function answerSaveDialog(program, filePath, { title, timeout = 10000 } = {}) {
  if (filePath !== null && !path.isAbsolute(filePath)) throw new Error(`answerSaveDialog needs an absolute path: ${filePath}`);
  const id = await waitForDialog(program, { title, timeout });
  // Once the chooser has taken the focus in, its name field (focused when it maps) takes the keys.
  await focusWindow(id);
  if (filePath === null) {
    await pressKeys("Escape");
    await waitForWindowGone(program.pid, id, { what: "save dialog" });
    return id;
  }
  const exists = fs.existsSync(filePath);
  await pressKeys("ctrl+a");
  await typeText(filePath);
  await pressKeys("Return");
  if (exists) {
    const confirmation = await waitForDialog(program, { exclude: [id], timeout: 5000 });
    await focusWindow(confirmation);
    await pressKeys("alt+r");
    await waitForWindowGone(program.pid, confirmation, { what: "replace confirmation" });
  }
  await waitForWindowGone(program.pid, id, { what: "save dialog" });
  return id;
}

/** Accepts the save dialog as it opened: its proposed name in its proposed folder. */
export async function acceptSaveDialog(program, { title, timeout = 10000 } = {}) {
  const id = await waitForDialog(program, { title, timeout });
  await focusWindow(id);
  await pressKeys("Return");
  await waitForWindowGone(program.pid, id, { what: "save dialog" });
  return id;
}
