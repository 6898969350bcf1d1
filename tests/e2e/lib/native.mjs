// X windows as the server sees them: a process's visible windows, their names and
// geometry, focus and keys through xdotool, and what xdotool lacks (a close request,
// size hints and icons, a ping) through a few lines of Xlib. WebDriver sees none of this.
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import { waitUntil } from "./wait.mjs";

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));

/** Runs xdotool with its own time-out; returns stdout, or null when it exits 1 (no match). */
export async function xdotool(args, { timeout = 5000, allowNoMatch = false } = {}) {
  try {
    const { stdout } = await run("xdotool", args, { timeout });
    return stdout.trim();
  } catch (error) {
    if (allowNoMatch && error.code === 1) return null;
    throw new Error(`xdotool ${args.join(" ")} failed: ${error.stderr || error.message}`);
  }
}

/** Visible X windows of a process (by _NET_WM_PID), as decimal id strings. */
export async function visibleWindows(pid) {
  const out = await xdotool(["search", "--onlyvisible", "--pid", String(pid)], { allowNoMatch: true });
  return out ? out.split("\n").filter(Boolean) : [];
}

export async function windowName(id) {
  return (await xdotool(["getwindowname", id], { allowNoMatch: true })) ?? "";
}

/** {x, y, width, height} of a window. */
export async function windowGeometry(id) {
  const out = await xdotool(["getwindowgeometry", "--shell", id]);
  const value = (key) => Number(out.match(new RegExp(`^${key}=(\\d+)`, "m"))[1]);
  return { x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
}

/**
 * Waits for a visible window of `pid` that is not in `exclude` and, when `title` (a
 * RegExp or exact string) is given, whose name matches. Returns its id.
 */
export async function waitForWindow(pid, { exclude = [], title, timeout = 10000, what = "window" } = {}) {
  const matches = (name) => title === undefined || (title instanceof RegExp ? title.test(name) : name === title);
  return waitUntil(async () => {
    for (const id of await visibleWindows(pid)) {
      if (!exclude.includes(id) && matches(await windowName(id))) return id;
    }
    return null;
  }, { timeout, message: `no ${what} of process ${pid} appeared` + (title === undefined ? "" : ` (title ${title})`) });
}

export async function waitForWindowGone(pid, id, { timeout = 5000, what = "window" } = {}) {
  await waitUntil(async () => !(await visibleWindows(pid)).includes(id),
    { timeout, message: `${what} ${id} was still open` });
}

/**
 * Focuses a window without a window manager (windowactivate would need one) and waits
 * until its program has taken the focus in: it answers a ping sent after the change, so
 * keys typed next reach the widget that holds the focus.
 */
export async function focusWindow(id) {
  await xdotool(["windowfocus", "--sync", id]);
  await pingWindow(id);
}

/** Waits until the window's program has handled every X event sent to it so far. */
async function pingWindow(id) {
  try {
    await run(await xWindowTool(), ["ping", id], { timeout: 15000 });
  } catch (error) {
    throw new Error(`window ${id} did not answer a ping: ${error.stderr || error.message}`);
  }
}

export async function pressKeys(...keys) {
  await xdotool(["key", "--clearmodifiers", ...keys]);
}

export async function typeText(text) {
  await xdotool(["type", "--delay", "10", "--", text], { timeout: 5000 + text.length * 40 });
}

/**
 * Turns the mouse wheel at a point of a window (window coordinates) through the X server,
 * as a user does: `clicks` notches down (button 5), or up (button 4) with `up`.
 */
export async function turnWheel(id, [x, y], clicks, { up = false } = {}) {
  await xdotool(["mousemove", "--window", id, String(Math.round(x)), String(Math.round(y))]);
  await xdotool(["click", "--repeat", String(clicks), "--delay", "15", up ? "4" : "5"], { timeout: 5000 + clicks * 40 });
}

/** Asks a window to close as a window manager would (WM_DELETE_WINDOW). */
export async function requestWindowClose(id) {
  await run(await xWindowTool(), ["close", id], { timeout: 5000 });
}

/** The window's size hints and icon sizes: { minSize, maxSize, icons: [[w, h], ...] }. */
export async function windowProperties(id) {
  const { stdout } = await run(await xWindowTool(), ["props", id], { timeout: 5000 });
  return JSON.parse(stdout);
}

// A few lines of Xlib, compiled on first use and cached by the hash of the source.
let windowTool;
async function xWindowTool() {
  if (windowTool) return windowTool;
  const source = path.join(here, "x-window-tool.c");
  const hash = createHash("sha256").update(fs.readFileSync(source)).digest("hex").slice(0, 12);
  const binary = path.join(os.tmpdir(), `vantrel-e2e-x-window-tool-${hash}`);
  if (!fs.existsSync(binary)) {
    const temp = `${binary}.${process.pid}`;
    await run("cc", ["-O1", "-o", temp, source, "-lX11"], { timeout: 60000 });
    fs.renameSync(temp, binary);
  }
  windowTool = binary;
  return binary;
}

/** Saves a picture of the whole X screen (WebDriver screenshots show only the page). */
export async function captureScreen(file) {
  await run("import", ["-window", "root", file], { timeout: 10000 });
}
