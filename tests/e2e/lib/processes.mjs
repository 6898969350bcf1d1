// The processes of one test: its own X server (and, when asked, an X settings daemon on
// it), a private session bus, WebKitWebDriver on a free loopback port with the test's own
// desktop in its environment (the program inherits it) and WEBSHELL_AUTOMATION=true, and
// the program, which the session launches through a small wrapper that records its pid,
// its output and its exit code. Every step has its own time-out, whatever hangs is killed
// with its process group, and each helper writes a log of its own into the test's folder.
import { execFile, spawn } from "node:child_process";
import fs from "node:fs";
import fsp from "node:fs/promises";
import http from "node:http";
import net from "node:net";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Builder, Capabilities } from "selenium-webdriver";

import { createTestEnvironment, environmentVariables, removeTestEnvironment } from "./environment.mjs";
import { waitForWindow } from "./native.mjs";
import { waitUntil, withTimeout } from "./wait.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const E2E_DIR = path.resolve(here, "..");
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

/** Opens a helper's log for appending (the folder is the test's; a restart appends). */
function openLog(file) {
  return fs.openSync(file, "a");
}

// ---- the test's own X server ----------------------------------------------------------
const SCREEN = "1600x1000x24";

/** Whether an X client gets through to the display: the server answers a request. */
function xClientConnects(display) {
  return new Promise((resolve) => {
    execFile("xdotool", ["getdisplaygeometry"], { env: { ...process.env, DISPLAY: display }, timeout: 5000 },
      (error, stdout) => resolve(!error && /^\d+ \d+/.test(stdout)));
  });
}

/**
 * Starts an X server for one test. Xvfb picks the display number itself (-displayfd: it
 * takes the first number whose lock it can create, so two servers never share one, whoever
 * started the other) and writes it once it listens; then a client's request must get an
 * answer before anything is started on it. No reset when the last client leaves (the
 * program restarting in a test). Returns { name, child, log, previous }.
 */
export async function startXServer(env) {
  const log = path.join(env.root, "xvfb.log");
  const logFd = openLog(log);
  const child = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset"], {
    detached: true,
    stdio: ["ignore", logFd, logFd, "pipe"],
  });
  fs.closeSync(logFd);
  liveGroups.add(child.pid);
  const display = { name: null, child, log, previous: process.env.DISPLAY };
  try {
    const number = await withTimeout(new Promise((resolve, reject) => {
      let text = "";
      child.stdio[3].setEncoding("utf8");
      child.stdio[3].on("data", (chunk) => {
        text += chunk;
        if (text.includes("\n")) resolve(text.trim());
      });
      child.once("error", reject);
      child.once("exit", (code, signal) => reject(new Error(`Xvfb ended at once (${signal ?? `exit code ${code}`})`)));
    }), 10000, "Xvfb -displayfd");
    child.stdio[3].destroy();
    display.name = `:${number}`;
    await waitUntil(() => xClientConnects(display.name),
      { timeout: 10000, message: `the X server on ${display.name} answered no client` });
  } catch (error) {
    await killGroup(child);
    const text = await tail(log);
    error.message += text ? `\n--- Xvfb ---\n${text}` : "";
    throw error;
  }
  return display;
}

/** Ends the X server (and the settings daemon on it); DISPLAY is what it was before. */
export async function stopXServer(display) {
  if (display.settings) await killGroup(display.settings.child);
  await killGroup(display.child);
  if (process.env.DISPLAY === display.name) {
    if (display.previous === undefined) delete process.env.DISPLAY;
    else process.env.DISPLAY = display.previous;
  }
}

// The desktop's settings (theme name, ...) as an X settings daemon publishes them: the
// program reads them at start and follows a change live.
function settingsFile(settings) {
  return Object.entries(settings)
    .map(([name, value]) => `${name} ${typeof value === "number" ? value : JSON.stringify(String(value))}\n`).join("");
}

/**
 * Starts xsettingsd on the display with `settings` ({ "Net/ThemeName": "Adwaita" }) and
 * waits until it holds the settings selection (it says so in its log); programs that start
 * afterwards read its settings. `display.settings.change(settings)` publishes new ones.
 */
async function startSettingsDaemon(display, env, settings) {
  const config = path.join(env.root, "xsettingsd.conf");
  const log = path.join(env.root, "xsettingsd.log");
  await fsp.writeFile(config, settingsFile(settings));
  const logFd = openLog(log);
  const child = spawn("xsettingsd", ["-c", config], {
    env: { ...process.env, DISPLAY: display.name },
    detached: true,
    stdio: ["ignore", logFd, logFd],
  });
  fs.closeSync(logFd);
  liveGroups.add(child.pid);
  let failure = null;
  child.once("error", (error) => { failure = error; });
  let said = "";
  try {
    await waitUntil(async () => {
      if (failure) throw new Error(`xsettingsd could not start: ${failure.message} (scripts/setup.sh test installs it)`);
      said = await tail(log, 100);
      if (child.exitCode !== null) throw new Error(`xsettingsd ended (exit code ${child.exitCode}): ${said}`);
      return /Took ownership of selection/.test(said);
    }, { timeout: 10000, message: () => `xsettingsd did not take the settings selection; it said: ${said}` });
  } catch (error) {
    await killGroup(child);
    throw error;
  }
  display.settings = {
    child,
    log,
    /** Publishes new settings (a SIGHUP makes the daemon read its file again). */
    change(next) {
      fs.writeFileSync(config, settingsFile(next));
      process.kill(child.pid, "SIGHUP");
    },
  };
}

// A private session bus for the test, in its own process group: the program finds
// its bus as on a desktop, nothing auto-launches one that outlives the test, and the
// services it activates (the accessibility bus) die with it.
async function startSessionBus(env, display) {
  const log = path.join(env.root, "dbus.log");
  const logFd = openLog(log);
  const child = spawn("dbus-daemon", ["--session", "--nofork", "--nopidfile", "--print-address=1"], {
    env: { ...process.env, ...environmentVariables(env), DISPLAY: display.name },
    detached: true,
    stdio: ["ignore", "pipe", logFd],
  });
  fs.closeSync(logFd);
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
  return { child, address, log };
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

/** The last lines of a log file ("" when there is none). */
export async function tail(file, lines = 40) {
  try {
    return (await fsp.readFile(file, "utf8")).split("\n").slice(-lines).join("\n");
  } catch {
    return "";
  }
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

/** The program's exit code once the wrapper has seen it end (it is reaped by then), else null. */
export function exitCode(env) {
  const text = fs.existsSync(env.exitCodeFile) ? fs.readFileSync(env.exitCodeFile, "utf8").trim() : "";
  return text === "" ? null : Number(text);
}

export async function waitForExit(env, { timeout = 10000, mayRunOut = false } = {}) {
  const code = await waitUntil(() => { const c = exitCode(env); return c === null ? null : { c }; },
    { timeout, message: "the program did not end", mayRunOut });
  return code.c;
}

// A wait that does not keep the process alive by itself.
const grace = (ms) => new Promise((resolve) => setTimeout(resolve, ms).unref());

/** Ends a process group: TERM, up to 3 s for its leader to end, then KILL for what is left. */
export async function killGroup(child) {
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

/** Ends the driver (and with it the program), the bus and the X server; removes the folders unless kept. */
export async function stopProcesses(run, { keepFiles = false } = {}) {
  await killGroup(run.driverProcess);
  await killGroup(run.bus);
  await stopXServer(run.display);
  if (!keepFiles) await removeTestEnvironment(run.env);
  liveFolders.delete(run.env.root);
}

// The start time of a process (field 22 of /proc/PID/stat), null when it has ended or
// only its zombie is left: with the pid it names one process, even if the pid is reused.
function startTime(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return fields[0] === "Z" ? null : fields[19];
  } catch {
    return null;
  }
}

/** The program's own processes: itself and its children (the web and network processes). */
export function processFamily(pid) {
  const family = [{ pid, start: startTime(pid) }];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (ppid === pid) family.push({ pid: Number(entry), start: startTime(Number(entry)) });
    } catch { /* ended meanwhile */ }
  }
  return family.filter((member) => member.start !== null);
}

/** Whether every process of a family has ended. */
export const familyGone = (family) => family.every((member) => startTime(member.pid) !== member.start);

/** The helpers' logs of a run, [what, file], for a failure's artifacts. */
export function helperLogs(run) {
  return [
    ["WebKitWebDriver", run.driverLog],
    ["Xvfb", run.display?.log],
    ["xsettingsd", run.display?.settings?.log],
    ["dbus-daemon", run.busLog],
  ].filter(([, file]) => file);
}

/**
 * Starts the program in a fresh desktop (or `options.environment`, the desktop of a run
 * before) on an X server of its own (or `options.display`, the one of the run it follows)
 * and opens a WebDriver session on it. `options.xsettings` ({ "Net/ThemeName": ... })
 * starts an X settings daemon on a new display first; `options.programEnvironment` adds
 * variables to the program's environment. The display becomes this process's
 * DISPLAY (for xdotool and the screen captures) until it is stopped. Returns what the app
 * facade drives: { driver, env, pid, mainWindow, driverProcess, driverLog, serverUrl,
 * binary, bus, busLog, display }.
 */
export async function launchProgram(options = {}) {
  const binary = options.binary ?? defaultBinary();
  if (!fs.existsSync(binary)) throw new Error(`program not found: ${binary} (build it, or set VANTREL_BIN)`);

  const ownsEnv = !options.environment;
  const env = options.environment ?? await createTestEnvironment(options);
  liveFolders.add(env.root);
  for (const file of [env.exitCodeFile, env.programPidFile]) fs.rmSync(file, { force: true });
  const wrapper = path.join(env.root, "launch-program");
  await fsp.writeFile(wrapper, wrapperScript(binary, env), { mode: 0o755 });

  const ownsDisplay = !options.display;
  let display = options.display;
  let bus;
  try {
    if (ownsDisplay) {
      display = await startXServer(env);
      if (options.xsettings) await startSettingsDaemon(display, env, options.xsettings);
    }
    process.env.DISPLAY = display.name;
    bus = await startSessionBus(env, display);
  } catch (error) {
    if (ownsDisplay && display) await stopXServer(display);
    if (ownsEnv) await removeTestEnvironment(env);
    if (ownsEnv) liveFolders.delete(env.root);
    throw error;
  }
  const port = await freePort();
  const serverUrl = `http://127.0.0.1:${port}`;
  const driverLog = path.join(env.root, "webdriver.log");
  const logFd = fs.openSync(driverLog, "a");
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
    // The program inherits the driver's environment, so what a test sets for the
    // program (GDK_DPI_SCALE, say) goes to the driver.
    env: { ...process.env, ...environmentVariables(env), DISPLAY: display.name,
      DBUS_SESSION_BUS_ADDRESS: bus.address, WEBSHELL_AUTOMATION: "true", ...options.programEnvironment },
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
    if (ownsDisplay) await stopXServer(display);
    if (ownsEnv && !options.keepFiles) await removeTestEnvironment(env);
    if (ownsEnv) liveFolders.delete(env.root);
    error.message += log ? `\n--- program output ---\n${log}` : "";
    throw error;
  };

  let driver;
  try {
    await waitUntil(async () => (await getJson(`${serverUrl}/status`))?.value?.ready,
      { timeout: 10000, message: `WebKitWebDriver at ${serverUrl} was not ready` });
    const capabilities = new Capabilities()
      .set("browserName", options.browserName ?? "vantrel")
      .set("webkitgtk:browserOptions", { binary: wrapper, args: [] });
    driver = new Builder().usingServer(serverUrl).withCapabilities(capabilities).build();
    // After a time-out the pending request fails when the driver is killed; nobody waits for it.
    driver.then(undefined, () => {});
    // The session, or the program ending first (it could not start): then no session
    // can come, and waiting for one would only run into the time-out.
    let session = null;
    driver.getSession().then(() => { session = { ok: true }; }, (error) => { session = { error }; });
    const outcome = await waitUntil(() => session ?? (exitCode(env) !== null && { ended: exitCode(env) }),
      { timeout: options.sessionTimeout ?? 20000, message: "POST /session: no answer" });
    if (outcome.error) throw outcome.error;
    if (outcome.ended !== undefined) {
      throw new Error(`the program ended (exit code ${outcome.ended}) before the WebDriver session started`);
    }
    await driver.manage().setTimeouts({ script: 30000, pageLoad: 30000 });
  } catch (error) {
    return fail(error);
  }

  try {
    const text = await waitUntil(() => fs.existsSync(env.programPidFile) && fs.readFileSync(env.programPidFile, "utf8").trim(),
      { timeout: 5000, message: "the program's launcher did not start" });
    const pid = Number(text);
    const mainWindow = await waitForWindow(pid, { title: options.windowTitle, timeout: 10000, what: "main window" });
    return { driver, env, pid, mainWindow, driverProcess, driverLog, serverUrl, binary, bus: bus.child,
      busLog: bus.log, display };
  } catch (error) {
    try { await withTimeout(driver.quit(), 3000, "DELETE /session"); } catch { /* killed */ }
    return fail(error);
  }
}
