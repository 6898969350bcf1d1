// Starts the real program for one test and tears everything down afterwards.
//
// WebKitWebDriver runs on a free loopback port with the test's own desktop in its
// environment (the program inherits it) and WEBSHELL_AUTOMATION=true; the session
// launches the program through a small wrapper that records its pid, its output and
// its exit code. Every step has its own time-out, and whatever hangs is killed with
// the driver's whole process group.
import { spawn } from "node:child_process";
import fs from "node:fs";
import fsp from "node:fs/promises";
import http from "node:http";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Builder, Capabilities } from "selenium-webdriver";

import { createTestEnvironment, environmentVariables, recordedUrls, removeTestEnvironment } from "./environment.mjs";
import {
  captureScreen, focusWindow, pressKeys, requestWindowClose, typeText, visibleWindows, xdotool,
  waitForWindow, waitForWindowGone, windowGeometry, windowName, windowProperties,
} from "./native.mjs";
import * as page from "./page.mjs";
import { sleep, waitUntil, withTimeout } from "./wait.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const E2E_DIR = path.resolve(here, "..");
export const OUT_DIR = path.join(E2E_DIR, "out");
const REPO_DIR = path.resolve(E2E_DIR, "..", "..");

export function defaultBinary() {
  return path.resolve(process.env.VANTREL_BIN || path.join(REPO_DIR, "build", "vantrel"));
}

// Driver process groups still alive; killed when the test process ends, whatever happens.
const liveGroups = new Set();
function killLiveGroups() {
  for (const pgid of liveGroups) {
    try { process.kill(-pgid, "SIGKILL"); } catch { /* already gone */ }
  }
}
process.on("exit", killLiveGroups);
// Test folders still in use; removed too when the test process is stopped by a signal.
const liveFolders = new Set();
for (const [signal, number] of [["SIGTERM", 15], ["SIGINT", 2], ["SIGHUP", 1]]) {
  process.once(signal, () => {
    killLiveGroups();
    for (const folder of liveFolders) fs.rmSync(folder, { recursive: true, force: true });
    process.exit(128 + number);
  });
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// A private session bus for the test, in its own process group: the program finds
// its bus as on a desktop, nothing auto-launches one that outlives the test, and the
// services it activates (the accessibility bus) die with it.
async function startSessionBus(env) {
  const child = spawn("dbus-daemon", ["--session", "--nofork", "--nopidfile", "--print-address=1"], {
    env: { ...process.env, ...environmentVariables(env) },
    detached: true,
    stdio: ["ignore", "pipe", "ignore"],
  });
  liveGroups.add(child.pid);
  const address = await withTimeout(new Promise((resolve, reject) => {
    let text = "";
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.split("\n")[0].trim());
    });
    child.once("error", reject);
    child.once("exit", () => reject(new Error("dbus-daemon ended at once")));
  }), 5000, "dbus-daemon --session");
  child.stdout.destroy();
  return { child, address };
}

async function waitUntilDriverReady(url, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    if ((await getJson(`${url}/status`))?.value?.ready) return;
    if (Date.now() > deadline) throw new Error(`WebKitWebDriver at ${url} not ready within ${timeout} ms`);
    await sleep(25);
  }
}

// One request without keep-alive, so that no idle socket holds the test process open.
function getJson(url) {
  return new Promise((resolve) => {
    const request = http.get(url, { agent: false, timeout: 1000 }, (response) => {
      let text = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => { text += chunk; });
      response.on("end", () => { try { resolve(JSON.parse(text)); } catch { resolve(null); } });
    });
    request.on("timeout", () => request.destroy());
    request.on("error", () => resolve(null));
  });
}

async function tail(file, lines = 40) {
  try {
    return (await fsp.readFile(file, "utf8")).split("\n").slice(-lines).join("\n");
  } catch {
    return "";
  }
}

function safeName(name) {
  return String(name).replace(/[^A-Za-z0-9._-]+/g, "-").replace(/^-+|-+$/g, "").slice(0, 120) || "test";
}

// The session's "browser": starts the program in the background so that its pid and
// exit status can be recorded; a TERM from the driver is passed on to it.
function wrapperScript(binary, env) {
  const q = (s) => `'${String(s).replace(/'/g, "'\\''")}'`;
  return `#!/bin/sh
${q(binary)} "$@" >>${q(env.programLog)} 2>&1 &
child=$!
echo "$child" >${q(env.programPidFile)}
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
wait "$child"; status=$?
while kill -0 "$child" 2>/dev/null; do wait "$child"; status=$?; done
echo "$status" >${q(env.exitCodeFile)}
`;
}

export class App {
  constructor(fields) {
    Object.assign(this, fields);
    this.stopped = false;
  }

  // ---- page -------------------------------------------------------------------
  /** window.__webshell.invoke in the page: { ok, value } or { ok: false, error }. */
  invoke(command, args, options) { return page.invoke(this.driver, command, args, options); }
  invokeOk(command, args, options) { return page.invokeOk(this.driver, command, args, options); }
  sql(query, values) { return page.sql(this.driver, query, values); }
  sqlSelect(query, values) { return page.sqlSelect(this.driver, query, values); }
  sqlExecute(query, values) { return page.sqlExecute(this.driver, query, values); }
  begin(body, ...args) { return page.begin(this.driver, body, ...args); }
  waitForText(text, options) { return page.waitForText(this.driver, text, options); }
  waitForNoText(text, options) { return page.waitForNoText(this.driver, text, options); }
  clickByText(text, options) { return page.clickByText(this.driver, text, options); }
  waitForSelector(selector, options) { return page.waitForSelector(this.driver, selector, options); }
  fill(target, value) { return page.fill(this.driver, target, value); }
  fieldByLabel(label, options) { return page.fieldByLabel(this.driver, label, options); }
  pageText() { return page.pageText(this.driver); }
  waitForPaint() { return page.waitForPaint(this.driver); }
  executeScript(script, ...args) { return this.driver.executeScript(script, ...args); }
  executeAsyncScript(script, ...args) { return this.driver.executeAsyncScript(script, ...args); }

  /** The page's address for an application route such as "/invoices/new". */
  url(route = "/") { return new URL(route, this.origin).href; }

  /** The current route (path, query and hash). */
  async route() {
    return this.driver.executeScript("return location.pathname + location.search + location.hash");
  }

  /**
   * Waits until the route (path + query + hash) equals `expected` (a string) or matches
   * it (a RegExp); returns the route, or the match for a RegExp.
   */
  async waitForRoute(expected, { timeout = 10000 } = {}) {
    return waitUntil(async () => {
      const route = await this.route();
      return expected instanceof RegExp ? route.match(expected) : route === expected && route;
    }, { timeout, message: `the route did not become ${expected}` });
  }

  /**
   * Loads a route as a fresh page (like a reload on that route) and waits until the
   * document has loaded; with `waitForRoot` (default) also until the front end has
   * rendered something into #root.
   */
  async goto(route, { waitForRoot = true, timeout = 15000 } = {}) {
    await this.driver.get(this.url(route));
    await this.waitForPageLoad({ waitForRoot, timeout });
  }

  async waitForPageLoad({ waitForRoot = true, timeout = 15000 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const state = await this.driver.executeScript(`return {
        ready: document.readyState === "complete",
        rendered: !!document.getElementById("root") && document.getElementById("root").childElementCount > 0 }`);
      if (state.ready && (!waitForRoot || state.rendered)) return;
      if (Date.now() > deadline) {
        throw new Error(`page did not ${state.ready ? "render into #root" : "finish loading"} within ${timeout} ms`);
      }
      await sleep(25);
    }
  }

  /**
   * Navigates inside the single-page application without reloading it (the way the
   * front end's links do), keeping the page's state and query cache.
   */
  async navigate(route) {
    await this.driver.executeScript(`
      history.pushState(null, "", arguments[0]);
      dispatchEvent(new PopStateEvent("popstate", { state: null }));`, route);
  }

  // ---- native windows -------------------------------------------------------------
  /** Visible X windows of the program other than its main window (its open dialogs). */
  async dialogs() {
    return (await visibleWindows(this.pid)).filter((id) => id !== this.mainWindow);
  }

  async waitForDialog({ title, timeout = 10000, exclude = [] } = {}) {
    return waitForWindow(this.pid, { exclude: [this.mainWindow, ...exclude], title, timeout, what: "dialog" });
  }

  /**
   * Answers the native Yes/No box (the page's confirm): Yes with Alt+Y, No with Alt+N;
   * `key` overrides the keys (e.g. "Escape"). Waits until the box is gone.
   */
  async answerQuestion(yes, { title, key, timeout = 10000 } = {}) {
    const id = await this.waitForDialog({ title, timeout });
    await focusWindow(id);
    await pressKeys(key ?? (yes ? "alt+y" : "alt+n"));
    await waitForWindowGone(this.pid, id, { what: "question box" });
    return id;
  }

  /** Closes a native message box (the page's alert) with `key` (default Escape). */
  async dismissMessage({ title, key = "Escape", timeout = 10000 } = {}) {
    const id = await this.waitForDialog({ title, timeout });
    await focusWindow(id);
    await pressKeys(key);
    await waitForWindowGone(this.pid, id, { what: "message box" });
    return id;
  }

  /**
   * Answers the native save dialog: types the absolute path into its name field and
   * presses Return (and confirms Replace when the file exists); null cancels with
   * Escape. Waits until every dialog it opened is gone.
   */
  async answerSaveDialog(filePath, { title, timeout = 10000 } = {}) {
    const id = await this.waitForDialog({ title, timeout });
    await focusWindow(id);
    if (filePath === null) {
      await pressKeys("Escape");
      await waitForWindowGone(this.pid, id, { what: "save dialog" });
      return id;
    }
    if (!path.isAbsolute(filePath)) throw new Error(`answerSaveDialog needs an absolute path: ${filePath}`);
    const exists = fs.existsSync(filePath);
    // The chooser needs a moment after mapping before its name field takes keys.
    await sleep(250);
    await pressKeys("ctrl+a");
    await typeText(filePath);
    await pressKeys("Return");
    if (exists) {
      const confirmation = await this.waitForDialog({ exclude: [id], timeout: 5000 });
      await focusWindow(confirmation);
      await pressKeys("alt+r");
      await waitForWindowGone(this.pid, confirmation, { what: "replace confirmation" });
    }
    await waitForWindowGone(this.pid, id, { what: "save dialog" });
    return id;
  }

  /** Accepts the save dialog as it opened: its proposed name in its proposed folder. */
  async acceptSaveDialog({ title, timeout = 10000 } = {}) {
    const id = await this.waitForDialog({ title, timeout });
    await focusWindow(id);
    await sleep(250);
    await pressKeys("Return");
    await waitForWindowGone(this.pid, id, { what: "save dialog" });
    return id;
  }

  /** Resizes the main window (no window manager: the X server applies it directly). */
  async resizeWindow(width, height) {
    await xdotool(["windowsize", "--sync", this.mainWindow, String(width), String(height)]);
  }

  async windowTitle() { return windowName(this.mainWindow); }
  async windowGeometry() { return windowGeometry(this.mainWindow); }
  /** Size hints and icon sizes of the main window: { minSize, maxSize, icons }. */
  async windowProperties() { return windowProperties(this.mainWindow); }

  // ---- opener ---------------------------------------------------------------------
  /** Addresses the desktop's default handler has been given so far. */
  openedUrls() { return recordedUrls(this.env); }

  async waitForOpenedUrls(count, { timeout = 10000 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const urls = await this.openedUrls();
      if (urls.length >= count) return urls;
      if (Date.now() > deadline) {
        throw new Error(`the URL handler got ${urls.length} of ${count} addresses within ${timeout} ms: ${urls.join(", ")}`);
      }
      await sleep(50);
    }
  }

  /** Waits until a file exists, is not empty and has stopped growing; returns its bytes. */
  async waitForFile(file, { timeout = 15000 } = {}) {
    const deadline = Date.now() + timeout;
    let lastSize = -1;
    for (;;) {
      const size = fs.existsSync(file) ? fs.statSync(file).size : -1;
      if (size > 0 && size === lastSize) return fs.readFileSync(file);
      if (Date.now() > deadline) throw new Error(`${file} was not written within ${timeout} ms`);
      lastSize = size;
      await sleep(100);
    }
  }

  // ---- life -------------------------------------------------------------------
  exited() { return fs.existsSync(this.env.exitCodeFile); }

  /** Waits for the program to end; returns its exit code. */
  async waitForExit({ timeout = 10000 } = {}) {
    const text = await waitUntil(() => fs.existsSync(this.env.exitCodeFile) && fs.readFileSync(this.env.exitCodeFile, "utf8").trim(),
      { timeout, message: "the program did not end" });
    return Number(text);
  }

  /** Closes the main window as the user does (the window manager's close request). */
  async closeWindow({ timeout = 10000 } = {}) {
    await requestWindowClose(this.mainWindow);
    return this.waitForExit({ timeout });
  }

  /**
   * Closes the window (as the user does) and starts the program again on the same
   * desktop and database, in place: `app` then drives the new run. Returns the exit
   * code of the run that ended.
   */
  async restart() {
    const exitCode = this.exited() ? await this.waitForExit() : await this.closeWindow();
    await killGroup(this.driverProcess);
    await killGroup(this.bus);
    const next = await startApp({ ...this.options, environment: this.env });
    Object.assign(this, next);
    return exitCode;
  }

  /** What the program wrote to standard output and standard error. */
  programLog() { return tail(this.env.programLog, 1000); }

  /** Screenshots of the page (WebDriver) and of the whole X screen, into tests/e2e/out/. */
  async saveArtifacts(name) {
    await fsp.mkdir(OUT_DIR, { recursive: true });
    const base = path.join(OUT_DIR, safeName(name));
    const saved = [];
    if (!this.exited()) {
      try {
        await withTimeout(this.waitForPaint(), 3000, "two animation frames");
      } catch { /* the page may be stuck; take the picture anyway */ }
      try {
        const png = await withTimeout(this.driver.takeScreenshot(), 5000, "screenshot");
        await fsp.writeFile(`${base}.png`, png, "base64");
        saved.push(`${base}.png`);
      } catch { /* no page to capture */ }
    }
    try {
      await captureScreen(`${base}.screen.png`);
      saved.push(`${base}.screen.png`);
    } catch { /* no display */ }
    await fsp.writeFile(`${base}.log`, `== program\n${await tail(this.env.programLog, 500)}\n` +
      `== WebKitWebDriver\n${await tail(this.driverLog, 200)}\n`);
    saved.push(`${base}.log`);
    return saved;
  }

  /** Ends the session, the program and the driver; removes the test's folders. */
  async stop({ keepFiles = false } = {}) {
    if (this.stopped) return;
    this.stopped = true;
    if (!this.exited()) {
      // Deleting the session closes the view, which closes the window.
      try { await withTimeout(this.driver.quit(), 5000, "DELETE /session"); } catch { /* killed below */ }
      try { await this.waitForExit({ timeout: 3000 }); } catch { /* killed below */ }
    }
    await killGroup(this.driverProcess);
    await killGroup(this.bus);
    if (!keepFiles) await removeTestEnvironment(this.env);
    liveFolders.delete(this.env.root);
  }
}

// A wait that does not keep the process alive by itself.
const grace = (ms) => new Promise((resolve) => setTimeout(resolve, ms).unref());

async function killGroup(child) {
  const pgid = child.pid;
  const gone = new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once("exit", resolve);
  });
  try { process.kill(-pgid, "SIGTERM"); } catch { /* gone */ }
  const ended = await Promise.race([gone.then(() => true), grace(3000).then(() => false)]);
  // TERM reaches the program too (it is in the driver's group); KILL whatever is left.
  try { process.kill(-pgid, "SIGKILL"); } catch { /* gone */ }
  if (!ended) await Promise.race([gone, grace(2000)]);
  liveGroups.delete(pgid);
}

/**
 * Starts the program in a fresh desktop and opens a WebDriver session on it.
 * Options: binary (default $VANTREL_BIN or build/vantrel), browserName ("vantrel"),
 * desktopOutsideHome, sessionTimeout (ms, default 20000), waitForRoot (false: wait
 * only for the document to load).
 */
export async function startApp(options = {}) {
  if (!process.env.DISPLAY) throw new Error("no DISPLAY: run the end-to-end tests under xvfb-run -a");
  const binary = options.binary ?? defaultBinary();
  if (!fs.existsSync(binary)) throw new Error(`program not found: ${binary} (build it, or set VANTREL_BIN)`);

  // A restart reuses the desktop (and so the database) of the run before.
  const ownsEnv = !options.environment;
  const env = options.environment ?? await createTestEnvironment(options);
  liveFolders.add(env.root);
  for (const file of [env.exitCodeFile, env.programPidFile]) fs.rmSync(file, { force: true });
  const wrapper = path.join(env.root, "launch-program");
  await fsp.writeFile(wrapper, wrapperScript(binary, env), { mode: 0o755 });

  let bus;
  try {
    bus = await startSessionBus(env);
  } catch (error) {
    if (ownsEnv) await removeTestEnvironment(env);
    throw error;
  }
  const port = await freePort();
  const serverUrl = `http://127.0.0.1:${port}`;
  const driverLog = path.join(env.root, "webdriver.log");
  const logFd = fs.openSync(driverLog, "a");
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
    env: { ...process.env, ...environmentVariables(env), DBUS_SESSION_BUS_ADDRESS: bus.address,
      WEBSHELL_AUTOMATION: "true" },
    cwd: env.outside, // the program must not depend on (or write to) its working folder
    detached: true, // its own process group: the program and its helpers die with it
    stdio: ["ignore", logFd, logFd],
  });
  fs.closeSync(logFd);
  liveGroups.add(driverProcess.pid);
  const fail = async (error) => {
    const log = await tail(env.programLog);
    await killGroup(driverProcess);
    await killGroup(bus.child);
    if (ownsEnv && !options.keepFiles) await removeTestEnvironment(env);
    if (ownsEnv) liveFolders.delete(env.root);
    error.message += log ? `\n--- program output ---\n${log}` : "";
    throw error;
  };

  let driver;
  try {
    await waitUntilDriverReady(serverUrl, 10000);
    const capabilities = new Capabilities()
      .set("browserName", options.browserName ?? "vantrel")
      .set("webkitgtk:browserOptions", { binary: wrapper, args: [] });
    driver = new Builder().usingServer(serverUrl).withCapabilities(capabilities).build();
    const session = driver.getSession();
    // After a time-out the pending request fails when the driver is killed; nobody waits for it.
    driver.then(undefined, () => {});
    session.catch(() => {});
    const ended = watchForEarlyExit(env);
    try {
      await withTimeout(Promise.race([session, ended.promise]), options.sessionTimeout ?? 20000, "POST /session");
    } finally {
      ended.cancel();
    }
    await driver.manage().setTimeouts({ script: 30000, pageLoad: 30000 });
  } catch (error) {
    return fail(error);
  }

  try {
    const pid = await waitForPid(env.programPidFile);
    const mainWindow = await waitForWindow(pid, { title: options.windowTitle, timeout: 10000, what: "main window" });
    const app = new App({ driver, env, pid, mainWindow, driverProcess, driverLog, serverUrl, binary, bus: bus.child, options });
    await app.waitForPageLoad({ waitForRoot: options.waitForRoot ?? false });
    // Not URL.origin: that is "null" for a custom scheme such as app://.
    const start = new URL(await driver.getCurrentUrl());
    app.origin = `${start.protocol}//${start.host}`;
    return app;
  } catch (error) {
    try { await withTimeout(driver.quit(), 3000, "DELETE /session"); } catch { /* killed */ }
    return fail(error);
  }
}

// Rejects as soon as the program has ended (e.g. it could not start), so that a session
// that can no longer come does not wait for its time-out.
function watchForEarlyExit(env) {
  let timer;
  const promise = new Promise((_, reject) => {
    timer = setInterval(() => {
      if (!fs.existsSync(env.exitCodeFile)) return;
      clearInterval(timer);
      const code = fs.readFileSync(env.exitCodeFile, "utf8").trim();
      reject(new Error(`the program ended (exit code ${code || "?"}) before the WebDriver session started`));
    }, 50);
  });
  promise.catch(() => {});
  return { promise, cancel: () => clearInterval(timer) };
}

async function waitForPid(file) {
  const text = await waitUntil(() => fs.existsSync(file) && fs.readFileSync(file, "utf8").trim(),
    { timeout: 5000, message: "the program's launcher did not start" });
  return Number(text);
}

/**
 * Runs `fn(app)` against a freshly started program and always tears it down. On a
 * failure it first saves screenshots and logs to tests/e2e/out/<test name>.*.
 * Usage: test("...", (t) => withApp(t, async (app) => { ... }));
 *        withApp(t, { desktopOutsideHome: true }, async (app) => { ... })
 */
export async function withApp(t, options, fn) {
  if (typeof options === "function") [options, fn] = [{}, options];
  const name = t?.fullName ?? t?.name ?? "test";
  const app = await startApp(options);
  let failed = false;
  try {
    return await withTimeout(Promise.resolve().then(() => fn(app)), options.timeout ?? 120000, `test "${name}"`);
  } catch (error) {
    failed = true;
    try {
      const files = await withTimeout(app.saveArtifacts(name), 20000, "saving failure artifacts");
      error.message += `\n(artifacts: ${files.join(", ")})`;
    } catch { /* keep the original error */ }
    throw error;
  } finally {
    const keepFiles = failed && !!process.env.VANTREL_E2E_KEEP;
    if (keepFiles) console.error(`kept the test's folders: ${app.env.root}`);
    await app.stop({ keepFiles });
  }
}
