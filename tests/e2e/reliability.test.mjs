// A hostile page and a closing window, through the real bridge: every refused kind
// answers with a text and leaves the program serving and the disk outside the scopes
// untouched; closing the window stops a runaway statement and ends the process. A book
// that cannot be opened shows the start-up error screen, never an empty book, and its
// "Try again" loads anew. A page whose web process ends is loaded again once; a second
// end soon after shows a screen whose "Try again" loads it, never a loop of reloads. A
// stop while the read indexes of a large book are built keeps those already made.
import assert from "node:assert/strict";
import { execFile, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";

import { createTestEnvironment, defaultBinary, waitUntil, withApp } from "./lib/index.mjs";
import { removeTestEnvironment } from "./lib/environment.mjs";
import { focusWindow, pressKeys } from "./lib/native.mjs";
import { processFamily } from "./lib/processes.mjs";

const TIMEOUT = { timeout: 180000 };
const run = promisify(execFile);
const DB = "sqlite:zell.db";
const RUNAWAY = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c";

function filesUnder(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { recursive: true }).sort();
}

test("hostile calls are refused with a text, the program keeps serving and writes nothing outside", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.sql("SELECT 1");
    fs.symlinkSync(app.env.outside, path.join(app.env.home, "out-link"));
    fs.symlinkSync(app.env.outside, path.join(app.env.appDataDir, "linked"));
    const copy = path.join(app.env.outside, "copy.db");
    const viaLink = path.join(app.env.home, "out-link", "x.csv");
    const select = (query, values = []) => ({ db: DB, query, values });
    const cases = [
      ["ungranted command", "plugin:sql|close", { db: DB }, "Command plugin:sql|close not allowed by ACL"],
      ["unknown command", "plugin:sql|drop_everything", { db: DB }, "Command plugin:sql|drop_everything not allowed by ACL"],
      ["NUL in the command name", "plugin:sql|select\u0000x", select("SELECT 1"),
        "command names must not contain a NUL character"],
      ["NUL in an argument name", "plugin:sql|execute",
        { db: DB, query: "SELECT 1", values: [], "query\u0000x": "DELETE FROM categories" },
        "argument names must not contain a NUL character"],
      ["database path leaving the folder", "plugin:sql|load", { db: "sqlite:../../../outside/x.db" },
        "database path must name a file inside the application data folder: sqlite:../../../outside/x.db"],
      ["database through a link out of the folder", "plugin:sql|load", { db: "sqlite:linked/x.db" },
        "database path must name a file inside the application data folder: sqlite:linked/x.db"],
      ["file through a link out of the scope", "plugin:fs|write_text_file", { path: viaLink, contents: "x" },
        `forbidden path: ${viaLink}`],
      ["several statements", "plugin:sql|execute", select("SELECT 1; DELETE FROM categories"),
        /^query holds more than one statement/],
      ["ATTACH", "plugin:sql|execute", select(`ATTACH '${copy}' AS x`), "ATTACH and DETACH are not accepted"],
      ["PRAGMA write", "plugin:sql|execute", select("PRAGMA foreign_keys = OFF"),
        "PRAGMA statements that change a setting are not accepted"],
      ["VACUUM INTO", "plugin:sql|execute", select(`VACUUM INTO '${copy}'`), "VACUUM is not accepted"],
      ["load_extension", "plugin:sql|select", select("SELECT load_extension('/tmp/x.so')"),
        "the SQL function load_extension is not accepted"],
      ["fts3_tokenizer address", "plugin:sql|select", select("SELECT hex(fts3_tokenizer('porter'))"),
        "the SQL function fts3_tokenizer is not accepted"],
      ["fts3_tokenizer pointer, then a virtual table", "plugin:sql|execute_batch",
        { db: DB, statements: [
          { query: "SELECT fts3_tokenizer('simple', x'4141414141414141')", values: [] },
          { query: "CREATE VIRTUAL TABLE boom USING fts3(a, tokenize=simple)", values: [] }] },
        "the SQL function fts3_tokenizer is not accepted"],
      ["virtual table", "plugin:sql|execute", select("CREATE VIRTUAL TABLE boom USING fts3(a)"),
        "virtual tables are not accepted"],
      ["oversized reply", "plugin:sql|select", select("SELECT zeroblob(20000000) AS b"),
        "the result is larger than 64 MB; ask for fewer rows or smaller values"],
    ];
    for (const [kind, command, args, expected] of cases) {
      const answer = await app.invoke(command, args);
      assert.equal(answer.ok, false, `${kind}: ${JSON.stringify(answer).slice(0, 200)}`);
      if (expected instanceof RegExp) assert.match(answer.error, expected, kind);
      else assert.equal(answer.error, expected, kind);
      assert.deepEqual(await app.sql("SELECT COUNT(*) AS n FROM categories"), [{ n: 19 }], kind);
    }
    // The raw-bytes channel parses its names separately; a NUL there is refused too.
    const bytes = await app.invoke("plugin:fs|write_file\u0000x", { path: path.join(app.env.home, "a.pdf") },
      { body: Buffer.from("%PDF") });
    assert.deepEqual([bytes.ok, bytes.error], [false, "command names must not contain a NUL character"]);
    assert.equal(fs.existsSync(path.join(app.env.home, "a.pdf")), false);

    assert.deepEqual(filesUnder(app.env.outside), []);
    assert.deepEqual(fs.readdirSync(app.env.appDataDir).filter((f) => !f.startsWith("zell.db")), ["linked"]);
  }));

test("closing the window stops a runaway statement and the process ends within seconds", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.sql("SELECT 1");
    const runaway = await app.begin("return window.__webshell.invoke('plugin:sql|select', args[0]);",
      { db: DB, query: RUNAWAY, values: [] });
    // Work on the pool is taken in the order it came: once a statement sent after the
    // runaway one is answered, a connection has taken the runaway one.
    assert.deepEqual(await app.sql("SELECT 2 AS two"), [{ two: 2 }]);
    const state = await app.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      Promise.race([window.__e2ePending.calls[arguments[0]], Promise.resolve("running")]).then(done);`, runaway.id);
    assert.equal(state, "running", "the runaway statement is still running");
    // Far inside the statement's own limit of 30 s: the close stopped it.
    assert.equal(await app.closeWindow({ timeout: 6000 }), 0);
  }));

// The program as a user who may not write the data folder. The suite runs as root in CI,
// where no permission binds, so there it starts the program through setpriv as "nobody"
// on a desktop that user can reach (with its own copy of the X authority).
function runAsUnprivileged(env, binary) {
  const script = path.join(env.root, "run-unprivileged");
  const q = (s) => `'${String(s).replace(/'/g, "'\\''")}'`;
  fs.writeFileSync(script, `#!/bin/sh
if [ "$(id -u)" != 0 ]; then exec ${q(binary)} "$@"; fi
if [ -n "$XAUTHORITY" ]; then
  cp "$XAUTHORITY" ${q(path.join(env.root, "Xauthority"))} && chmod 644 ${q(path.join(env.root, "Xauthority"))}
  export XAUTHORITY=${q(path.join(env.root, "Xauthority"))}
fi
mkdir -p ${q(path.join(env.root, "user-runtime"))}
chown nobody ${q(path.join(env.root, "user-runtime"))}
chmod 700 ${q(path.join(env.root, "user-runtime"))}
export XDG_RUNTIME_DIR=${q(path.join(env.root, "user-runtime"))}
exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- ${q(binary)} "$@"
`, { mode: 0o755 });
  return script;
}

test("a data folder the program may not write shows the database error screen, never an empty book", TIMEOUT, async (t) => {
  const env = await createTestEnvironment();
  try {
    // Everything of the test's desktop open to the other user, but the data folder.
    for (const entry of ["", ...fs.readdirSync(env.root, { recursive: true })]) {
      const file = path.join(env.root, entry);
      const mode = fs.statSync(file).isDirectory() ? 0o777 : 0o666;
      fs.chmodSync(file, fs.statSync(file).mode & 0o111 ? 0o777 : mode);
    }
    fs.mkdirSync(env.appDataDir, { recursive: true });
    fs.chmodSync(env.appDataDir, 0o555);
    await withApp(t, { environment: env, binary: runAsUnprivileged(env, defaultBinary()) }, async (app) => {
      const uid = Number(/^Uid:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${app.pid}/status`, "utf8"))[1]);
      assert.notEqual(uid, 0, "the program must run as a user the folder's permissions bind");
      for (const route of ["/invoices", "/contacts", "/invoices/new"]) {
        await app.goto(route);
        await app.waitForText("The database could not be opened");
        await app.waitForText(env.databasePath);
        const text = await app.pageText();
        assert.match(text, /unable to open database file|readonly database/, text);
        assert.ok(text.includes("Check that the file and its folder can be read and written, then try again."), text);
        for (const empty of ["No invoices found", "No customers found", "Save"]) assert.ok(!text.includes(empty), `${route}: ${empty}`);
      }
      assert.deepEqual(fs.readdirSync(env.appDataDir), []);
    });
  } finally {
    // withApp removes the folders when it ends; this is for a failure before it started.
    await removeTestEnvironment(env);
  }
});

const CANNOT_OPEN = "The database could not be opened";

/** The start-up error screen's reason, or null while it is not shown. */
const shownReason = (app) =>
  app.executeScript(`const screen = document.querySelector("[role=alert]");
    return screen && screen.querySelector("h1")?.textContent === ${JSON.stringify(CANNOT_OPEN)}
      ? screen.querySelector("[data-reason]").textContent : null;`);

/** The frame: drawn only once the book is open. */
const frameShown = (app) => app.executeScript(`return !!document.querySelector('aside a[href="/invoices"]');`);

/**
 * Presses "Try again" and waits for what the new load brings: a new error screen (its
 * reason) or the frame (null). The screen on show is marked first, so that only one
 * drawn after the press counts.
 */
async function tryAgain(app) {
  await app.executeScript(`document.querySelector("[role=alert]").dataset.tried = "1";`);
  await app.clickByText("Try again", { exact: true });
  const outcome = await waitUntil(() => app.executeScript(`
    const screen = document.querySelector("[role=alert]");
    if (screen && !screen.dataset.tried) return { reason: screen.querySelector("[data-reason]").textContent };
    if (document.querySelector('aside a[href="/invoices"]')) return { reason: null };
    return null;`), { timeout: 30000, message: "neither a new error screen nor the frame after Try again" });
  return outcome.reason;
}

/** What the first load must have made of the file: the schema, in WAL mode, recorded once. */
async function assertMigratedBook(app) {
  assert.deepEqual(await app.sql("SELECT COUNT(*) AS n FROM categories"), [{ n: 19 }]);
  assert.deepEqual(await app.sql("SELECT version, success FROM _schema_migrations"), [{ version: 1, success: 1 }]);
  assert.deepEqual(await app.sql("PRAGMA journal_mode"), [{ journal_mode: "wal" }]);
}

/** Runs `fn` on a desktop whose book file holds `contents` before the program starts. */
async function withBookFile(t, contents, fn) {
  const env = await createTestEnvironment();
  try {
    fs.mkdirSync(env.appDataDir, { recursive: true });
    fs.writeFileSync(env.databasePath, contents);
    await withApp(t, { environment: env }, fn);
  } finally {
    await removeTestEnvironment(env);
  }
}

test("a zero-byte book file, as an interrupted first start leaves it, opens as a new book", TIMEOUT, (t) =>
  withBookFile(t, "", async (app) => {
    await app.waitForText("No invoices yet");
    assert.equal(await shownReason(app), null);
    await assertMigratedBook(app);
  }));

test("Try again loads anew: a file that is no database fails each time with its reason, then opens once it is gone", TIMEOUT, (t) =>
  withBookFile(t, "these are not the pages of a database, only some text ".repeat(4), async (app) => {
    const reason = "while executing migrations: error returned from database: (code: 26) file is not a database";
    await app.waitForText(CANNOT_OPEN);
    await app.waitForText(app.env.databasePath);
    assert.equal(await shownReason(app), reason);
    assert.equal(await frameShown(app), false);
    // What is wrong, and that the file stays as it is; not advice about permissions.
    const text = await app.pageText();
    assert.ok(text.includes("The file is damaged, or it is not a Vantrel book."), text);
    assert.ok(text.includes("The file is kept as it is: nothing was written to it."), text);
    assert.ok(!text.includes("can be read and written"), text);

    assert.equal(await tryAgain(app), reason);
    assert.equal(await frameShown(app), false);

    fs.rmSync(app.env.databasePath);
    assert.equal(await tryAgain(app), null);
    await app.waitForText("No invoices yet");
    await assertMigratedBook(app);
  }));

test("a book whose migration record no longer matches stays refused on every Try again", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.sql("UPDATE _schema_migrations SET checksum = zeroblob(48)");
    await app.restart();
    const reason = "migration 1 was previously applied but has been modified";
    await app.waitForText(CANNOT_OPEN);
    assert.equal(await shownReason(app), reason);
    await app.waitForText("The file was made by a different version of Vantrel.");
    for (let attempt = 1; attempt <= 2; attempt++) {
      assert.equal(await tryAgain(app), reason, `attempt ${attempt}`);
      assert.equal(await frameShown(app), false, `attempt ${attempt}`);
    }
    await assert.rejects(app.sql("SELECT COUNT(*) AS n FROM categories"), new RegExp(reason));
  }));

/** The program's web content process, or null while it has none. */
function webProcess(app) {
  return processFamily(app.pid).find((member) => {
    try {
      return fs.readFileSync(`/proc/${member.pid}/comm`, "utf8").startsWith("WebKitWebProces");
    } catch {
      return false;
    }
  }) ?? null;
}

/** `script`'s answer, or null while the page cannot answer it. */
async function whenPageAnswers(app, script) {
  try {
    return await app.executeScript(script);
  } catch {
    return null;
  }
}

const heading = (app) => whenPageAnswers(app, 'return document.querySelector("h1")?.textContent ?? null');

/** The mean grey level (0 black .. 1 white) of a part of the program's window, as drawn. */
async function brightness(app, [x, y, width, height]) {
  const { stdout } = await run("import", ["-window", String(app.mainWindow), "-crop", `${width}x${height}+${x}+${y}`,
    "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"], { timeout: 10000 });
  return Number(stdout);
}

/**
 * What the window shows, told from its pixels (a web process that ends takes the
 * WebDriver session with it): "frame" (the dark sidebar beside a light page), "stopped"
 * (the dark stopped-page screen, all of it) or "other" (a blank view, say).
 */
async function windowShows(app) {
  const sidebar = await brightness(app, [10, 600, 140, 60]);
  const page = await brightness(app, [400, 600, 300, 80]);
  if (sidebar < 0.35 && page > 0.7) return "frame";
  if (sidebar < 0.2 && page < 0.2) return "stopped";
  return "other";
}

test("a web process that ends is started again on the same page once; a second end shows a screen to try again", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    // Reached inside the page (the router), as a person gets there.
    await app.navigate("/invoices");
    await waitUntil(async () => (await heading(app)) === "Invoices", { message: "the invoice list" });
    await app.waitForPaint();
    assert.equal(await windowShows(app), "frame");
    const first = webProcess(app);
    assert.ok(first, "the program has a web process");
    process.kill(first.pid, "SIGKILL");

    // Started again: a new web process draws the frame again.
    const second = await waitUntil(() => {
      const now = webProcess(app);
      return now && now.pid !== first.pid && now;
    }, { timeout: 30000, message: "a new web process" });
    await waitUntil(async () => (await windowShows(app)) === "frame", { timeout: 30000, message: "the frame drawn again" });

    // Soon after: not started again on its own, but a screen that says so.
    process.kill(second.pid, "SIGKILL");
    await waitUntil(async () => (await windowShows(app)) === "stopped", { timeout: 30000, message: "the stopped-page screen" });
    const third = webProcess(app);

    // Its Try again (the focused button) loads the page once more.
    await focusWindow(app.mainWindow);
    await pressKeys("Return");
    await waitUntil(async () => (await windowShows(app)) === "frame", { timeout: 30000, message: "the frame after Try again" });
    assert.notEqual(webProcess(app)?.pid, undefined);
    assert.ok(third, "the screen has a web process of its own");
  }));

/** "Preparing the book for fast reads… (k of n)" on the start screen, as [k, n], or null. */
const preparing = async (app) => {
  const text = await whenPageAnswers(app, 'return document.querySelector("[role=status]")?.textContent ?? null');
  const match = /^Preparing the book for fast reads… \((\d+) of (\d+)\)$/.exec(text ?? "");
  return match ? [Number(match[1]), Number(match[2])] : null;
};

test("a stop while a large book's read indexes are built keeps those made; the next start builds only the rest", TIMEOUT, async (t) => {
  const env = await createTestEnvironment();
  try {
    const maker = path.join(path.dirname(defaultBinary()), "bench", "make_large_book");
    execFileSync(maker, [env.dataHome], { stdio: "ignore" });
    const readIndexCount = "SELECT COUNT(*) AS n FROM sqlite_schema WHERE type = 'index' AND name LIKE 'read\\_%' ESCAPE '\\'";
    await withApp(t, { environment: env }, async (app) => {
      // The window says what it does while the book is prepared; stopped half way, from
      // the third on (the line items' two indexes, the slowest, come late).
      const [step, total] = await waitUntil(async () => {
        const now = await preparing(app);
        return now && now[0] >= 3 && now[0] < now[1] - 1 && now;
      }, { timeout: 60000, interval: 20, message: "a read index from the third on under way" });
      assert.equal(await app.kill(), 137);
      const kept = Number(execFileSync("sqlite3", [env.databasePath, readIndexCount], { encoding: "utf8" }).trim());
      assert.ok(kept >= step - 1 && kept < total, `indexes kept after the stop at ${step} of ${total}: ${kept}`);

      await app.restart();
      await waitUntil(async () => (await heading(app)) === "Dashboard", { timeout: 120000, message: "the dashboard" });
      assert.deepEqual(await app.sql(readIndexCount), [{ n: total }]);
    });
  } finally {
    await removeTestEnvironment(env);
  }
});
