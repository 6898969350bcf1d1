// The app facade a test drives: one object for the page (WebDriver), the program's
// native windows and dialogs (X), its files and its life (close, kill, restart), over
// the processes of ./processes.mjs. withApp runs a test against a fresh program and
// always tears it down.
import fs from "node:fs";

import { saveArtifacts } from "./artifacts.mjs";
import * as dialogs from "./dialogs.mjs";
import { recordedUrls } from "./environment.mjs";
import { requestWindowClose, windowGeometry, windowName, windowProperties, xdotool } from "./native.mjs";
import * as page from "./page.mjs";
import {
  exitCode, familyGone, killGroup, launchProgram, processFamily, stopProcesses, tail, waitForExit,
} from "./processes.mjs";
import { waitUntil, withTimeout } from "./wait.mjs";

export { E2E_DIR, defaultBinary } from "./processes.mjs";

class App {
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
  waitForQueuedTasks() { return page.waitForQueuedTasks(this.driver); }
  recordConfirmAnswers() { return page.recordConfirmAnswers(this.driver); }
  waitForConfirmAnswers(count, options) { return page.waitForConfirmAnswers(this.driver, count, options); }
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
    let state;
    await waitUntil(async () => {
      state = await this.driver.executeScript(`return {
        ready: document.readyState === "complete",
        rendered: !!document.getElementById("root") && document.getElementById("root").childElementCount > 0 }`);
      return state.ready && (!waitForRoot || state.rendered);
    }, { timeout, message: () => `the page did not ${state?.ready ? "render into #root" : "finish loading"}` });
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

  // ---- native windows and dialogs ---------------------------------------------------
  /** Visible X windows of the program other than its main window (its open dialogs). */
  dialogs() { return dialogs.openDialogs(this); }
  waitForDialog(options) { return dialogs.waitForDialog(this, options); }
  answerQuestion(yes, options) { return dialogs.answerQuestion(this, yes, options); }
  dismissMessage(options) { return dialogs.dismissMessage(this, options); }
  answerSaveDialog(filePath, options) { return dialogs.answerSaveDialog(this, filePath, options); }
  acceptSaveDialog(options) { return dialogs.acceptSaveDialog(this, options); }

  /**
   * Resizes the main window (no window manager: the X server applies it directly) and waits
   * until the page has the new size and has drawn at it: the X server's answer comes before
   * GTK has passed the size on to the web view.
   */
  async resizeWindow(width, height) {
    const viewport = () => this.driver.executeScript("return [innerWidth, innerHeight]");
    const before = await viewport();
    const window = await windowGeometry(this.mainWindow);
    await xdotool(["windowsize", "--sync", this.mainWindow, String(width), String(height)]);
    if (window.width === width && window.height === height) return;
    let now = before;
    await waitUntil(async () => {
      now = await viewport();
      return now[0] !== before[0] || now[1] !== before[1];
    }, { timeout: 10000, message: () => `the page kept its size ${now.join(" x ")} after the window became ${width} x ${height}` });
    await this.waitForPaint();
  }

  /**
   * Publishes new desktop settings through the X settings daemon the test started with
   * (`xsettings` option), as when the user changes them; the program follows them live.
   */
  changeXSettings(settings) {
    if (!this.display.settings) throw new Error("no X settings daemon: start the app with the xsettings option");
    this.display.settings.change(settings);
  }

  async windowTitle() { return windowName(this.mainWindow); }
  async windowGeometry() { return windowGeometry(this.mainWindow); }
  /** Size hints and icon sizes of the main window: { minSize, maxSize, icons }. */
  async windowProperties() { return windowProperties(this.mainWindow); }

  // ---- opener and files ---------------------------------------------------------------
  /** Addresses the desktop's default handler has been given so far. */
  openedUrls() { return recordedUrls(this.env); }

  async waitForOpenedUrls(count, { timeout = 10000 } = {}) {
    let urls = [];
    return waitUntil(async () => {
      urls = await this.openedUrls();
      return urls.length >= count && urls;
    }, { timeout, message: () => `the URL handler got ${urls.length} of ${count} addresses: ${urls.join(", ")}` });
  }

  /**
   * Waits until a file exists and is not empty; returns its bytes. The program writes a
   * file whole (a temporary file renamed over it), so once it is there it is complete.
   */
  async waitForFile(file, { timeout = 15000 } = {}) {
    await waitUntil(() => fs.existsSync(file) && fs.statSync(file).size > 0,
      { timeout, message: `${file} was not written` });
    return fs.readFileSync(file);
  }

  // ---- life -------------------------------------------------------------------
  exited() { return exitCode(this.env) !== null; }

  /** Waits for the program to end; returns its exit code. */
  waitForExit(options) { return waitForExit(this.env, options); }

  /** Closes the main window as the user does (the window manager's close request). */
  async closeWindow({ timeout = 10000 } = {}) {
    await requestWindowClose(this.mainWindow);
    return this.waitForExit({ timeout });
  }

  /**
   * Kills the program as a crash would (SIGKILL, nothing of it runs on), and waits until
   * it and its web and network processes have ended. Returns its exit code (137).
   */
  async kill({ timeout = 10000 } = {}) {
    const family = processFamily(this.pid);
    try { process.kill(this.pid, "SIGKILL"); } catch { /* already gone */ }
    const code = await this.waitForExit({ timeout });
    await waitUntil(() => familyGone(family),
      { timeout, message: `processes of the killed program (${family.map((m) => m.pid).join(", ")}) still ran` });
    return code;
  }

  /**
   * Closes the window (as the user does) and starts the program again on the same
   * desktop and database, in place: `app` then drives the new run. Returns the exit
   * code of the run that ended.
   */
  async restart() {
    const code = this.exited() ? await this.waitForExit() : await this.closeWindow();
    await killGroup(this.driverProcess);
    await killGroup(this.bus);
    // The same desktop: its folders, its X server and the settings daemon on it.
    const next = await startApp({ ...this.options, environment: this.env, display: this.display });
    Object.assign(this, next);
    return code;
  }

  /** What the program wrote to standard output and standard error. */
  programLog() { return tail(this.env.programLog, 1000); }

  /** Screenshots of the page (WebDriver) and of the whole X screen, into tests/e2e/out/. */
  saveArtifacts(name) { return saveArtifacts(this, name); }

  /** Ends the session, the program and the driver; removes the test's folders. */
  async stop({ keepFiles = false } = {}) {
    if (this.stopped) return;
    this.stopped = true;
    if (!this.exited()) {
      // Deleting the session closes the view, which closes the window.
      try { await withTimeout(this.driver.quit(), 5000, "DELETE /session"); } catch { /* killed below */ }
      try { await this.waitForExit({ timeout: 3000, mayRunOut: true }); } catch { /* killed below */ }
    }
    await stopProcesses(this, { keepFiles });
  }
}

/**
 * Starts the program in a fresh desktop and opens a WebDriver session on it.
 * Options: binary (default $VANTREL_BIN or build/vantrel), browserName ("vantrel"),
 * desktopOutsideHome, sessionTimeout (ms, default 20000), waitForRoot (false: wait
 * only for the document to load), environment (the desktop of a run before), xsettings
 * (desktop settings an X settings daemon publishes, e.g. { "Net/ThemeName": "Adwaita" }),
 * programEnvironment (variables added to the program's environment, e.g. { GDK_DPI_SCALE: "1.5" }).
 * Each start has an X server of its own.
 */
export async function startApp(options = {}) {
  const run = await launchProgram(options);
  const app = new App({ ...run, options });
  try {
    await app.waitForPageLoad({ waitForRoot: options.waitForRoot ?? false });
    // Not URL.origin: that is "null" for a custom scheme such as app://.
    const start = new URL(await app.driver.getCurrentUrl());
    app.origin = `${start.protocol}//${start.host}`;
    return app;
  } catch (error) {
    const log = await tail(run.env.programLog);
    await app.stop({ keepFiles: !!options.environment || !!options.keepFiles });
    error.message += log ? `\n--- program output ---\n${log}` : "";
    throw error;
  }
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
