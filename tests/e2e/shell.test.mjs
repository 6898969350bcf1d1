// The native shell, driven for real: window, embedded page, invoke bridge and grant,
// native message boxes, the opener, the save dialog with the file scope, exit code.
// Only what the shell itself provides is relied on; page content is made by the test.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { Key } from "selenium-webdriver";

import { withApp } from "./lib/index.mjs";

const TIMEOUT = { timeout: 180000 };

test("the window opens at 1280 x 800 titled Vantrel, and every route loads the page", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    assert.equal(await app.windowTitle(), "Vantrel");
    const geometry = await app.windowGeometry();
    assert.deepEqual([geometry.width, geometry.height], [1280, 800]);
    assert.deepEqual(await app.executeScript("return [innerWidth, innerHeight]"), [1280, 800]);
    // Resizable (no fixed maximum size, no minimum of its own) and carrying its 32 x 32 icon.
    const properties = await app.windowProperties();
    assert.equal(properties.maxSize, null, `maximum size ${properties.maxSize}`);
    assert.ok(properties.minSize === null || properties.minSize[0] < 1280, `minimum size ${properties.minSize}`);
    assert.ok(properties.icons.some(([w, h]) => w === 32 && h === 32), JSON.stringify(properties.icons));

    for (const route of ["/", "/invoices/new"]) {
      await app.goto(route);
      const page = await app.executeScript(`return {
        path: location.pathname,
        secure: isSecureContext,
        scripts: [...document.scripts].map((s) => s.getAttribute("src")),
        styles: [...document.querySelectorAll('link[rel="stylesheet"]')].map((l) => l.getAttribute("href")),
        bridge: typeof window.__webshell?.invoke }`);
      assert.equal(page.path, route);
      assert.equal(page.secure, true, "the shell's origin must be a secure context");
      assert.equal(page.scripts.length, 1);
      assert.match(page.scripts[0], /^\/assets\/index-[\w-]{8}\.js$/);
      assert.match(page.styles[0] ?? "", /^\/assets\/index-[\w-]{8}\.css$/);
      assert.equal(page.bridge, "function");
      // The bridge answers on every route, with the compiled-in identity.
      assert.deepEqual(await app.invoke("plugin:app|name"), { ok: true, value: "Vantrel" });
    }
    // The type the web view gets for the page's own files and for a route, as the
    // document it shows when pointed at each of them.
    const files = await app.executeScript(`return {
      js: document.scripts[0].getAttribute("src"),
      css: document.querySelector('link[rel="stylesheet"]').getAttribute("href"),
      icon: document.querySelector('link[rel="icon"]').getAttribute("href") }`);
    // The embedded page as delivered: dark, one empty root, no inline script or style.
    const page = await app.executeScript('return fetch("/").then((r) => r.text())');
    assert.match(page, /<html lang="en" class="dark">/);
    assert.match(page, /<div id="root"><\/div>/);
    assert.doesNotMatch(page, /<script(?![^>]*\ssrc=)[^>]*>|<style|\sstyle=/);
    const types = {};
    for (const [name, url] of Object.entries({ ...files, route: "/settings/app", folder: "/assets/" })) {
      await app.driver.get(app.url(url));
      types[name] = await app.executeScript("return document.contentType");
    }
    assert.deepEqual(types, {
      js: "text/javascript", css: "text/css", icon: "image/svg+xml", route: "text/html", folder: "text/html",
    });
    assert.deepEqual(await app.invoke("plugin:app|version"), { ok: true, value: "1.0.0" });
    assert.deepEqual(await app.invoke("plugin:app|identifier"), { ok: true, value: "com.oskerfield.vantrel" });
    // The database lives in $XDG_DATA_HOME/<identifier>, not in the working folder.
    assert.deepEqual(await app.sql("SELECT 1 AS one"), [{ one: 1 }]);
    assert.ok(fs.existsSync(app.env.databasePath), app.env.databasePath);
    assert.deepEqual(fs.readdirSync(app.env.outside), []);
  }));

test("calls outside the grant are refused with the shell's texts and do not run", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const cases = [
      ["plugin:dialog|open", { options: {} }, "Command plugin:dialog|open not allowed by ACL"],
      ["plugin:sql|close", { db: "sqlite:zell.db" }, "Command plugin:sql|close not allowed by ACL"],
      ["plugin:fs|read_text_file", { path: path.join(app.env.home, "x.txt") },
        "Command plugin:fs|read_text_file not allowed by ACL"],
      ["plugin:opener|open_path", { path: app.env.home }, "Command plugin:opener|open_path not allowed by ACL"],
      ["plugin:nothing|here", {}, "Command plugin:nothing|here not allowed by ACL"],
      // No commands of the program's own: a key without the prefix names nothing.
      ["greet", {}, "Command greet not found"],
      // Admitted, but no module of this shell handles it.
      ["plugin:tray|new", {}, "Command plugin:tray|new not found"],
    ];
    for (const [command, args, message] of cases) {
      assert.deepEqual(await app.invoke(command, args), { ok: false, errorType: "string", error: message }, command);
    }
    // dialog|open was refused before it ran: no file chooser came up. A box opened after
    // it is mapped after anything the refused call could have opened.
    const marker = await app.begin("return window.__webshell.invoke('plugin:dialog|message', args[0])",
      { message: "after the refused calls", title: "Marker" });
    const markerBox = await app.waitForDialog({ title: "Marker" });
    assert.deepEqual(await app.dialogs(), [markerBox], "only the marker box is open");
    await app.dismissMessage({ title: "Marker" });
    assert.deepEqual(await marker.result(), { ok: true, value: "Ok" });

    // A message that does not carry this launch's invocation key is dropped unanswered.
    // Messages are handled in order: once a later, genuine call has been answered, the
    // forged one has been dealt with.
    const forged = await app.begin(`
      const handler = window.webkit.messageHandlers.webshell;
      let outcome = "no answer";
      handler.postMessage({ key: "0123456789abcdef", cmd: "plugin:dialog|message",
        args: JSON.stringify({ message: "forged" }), body: null })
        .then((v) => { outcome = "answered: " + v; }, (e) => { outcome = "rejected: " + e; });
      await window.__webshell.invoke("plugin:dialog|message", { message: "after the forged call", title: "Marker" });
      return outcome;`);
    const afterForged = await app.waitForDialog({ title: "Marker" });
    assert.deepEqual(await app.dialogs(), [afterForged], "a forged call must not open a box");
    await app.dismissMessage({ title: "Marker" });
    const outcome = (await forged.result()).value;
    assert.ok(outcome === "no answer" || outcome.startsWith("rejected"), outcome);

    // The page is not stopped by any of this.
    assert.deepEqual(await app.invoke("plugin:app|name"), { ok: true, value: "Vantrel" });

    // A page at any other address has no grant at all, not even for the SQL plugin.
    for (const address of ["data:text/html,<p>elsewhere</p>", "about:blank"]) {
      await app.driver.get(address);
      for (const [command, args] of [["plugin:sql|select", { db: "sqlite:zell.db", query: "SELECT 1", values: [] }],
        ["plugin:app|name", {}]]) {
        const result = await app.executeAsyncScript(`
          const done = arguments[arguments.length - 1];
          if (!window.__webshell) { done("no bridge"); return; }
          window.__webshell.invoke(arguments[0], arguments[1]).then((v) => done({ ok: true, v }), (e) => done(e));`,
        command, args);
        assert.ok(result === "no bridge" || result === `Command ${command} not allowed by ACL`,
          `${command} from ${address}: ${JSON.stringify(result)}`);
      }
    }
  }));

test("confirm waits for the native Yes/No box, alert does not wait, a message box names its button", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    for (const [answer, options, expected] of [
      ["Yes", {}, true],
      ["No", {}, false],
      ["Escape", { key: "Escape" }, false],
    ]) {
      const call = await app.begin(`
        const promise = window.confirm("Mark this invoice as paid?");
        if (!(promise instanceof Promise)) throw new Error("confirm returned " + typeof promise);
        return promise;`);
      await app.waitForDialog();
      // The page keeps running while the box is open.
      assert.deepEqual(await app.invoke("plugin:app|version"), { ok: true, value: "1.0.0" });
      await app.answerQuestion(answer === "Yes", options);
      assert.deepEqual(await call.result(), { ok: true, value: expected }, `answered ${answer}`);
    }

    // The message command itself: its title and kind, and the chosen button's name.
    for (const [buttons, key, expected] of [
      ["Ok", "alt+o", "Ok"],
      ["OkCancel", "alt+o", "Ok"],
      ["OkCancel", "alt+c", "Cancel"],
      ["YesNoCancel", "alt+y", "Yes"],
      ["YesNoCancel", "Escape", "Cancel"],
    ]) {
      const call = await app.begin("return window.__webshell.invoke('plugin:dialog|message', args[0])",
        { message: "Erase all data?", title: "Erase data", kind: "warning", buttons });
      await app.answerQuestion(null, { key, title: "Erase data" });
      assert.deepEqual(await call.result(), { ok: true, value: expected }, `${buttons} answered with ${key}`);
    }

    const returned = await app.executeScript('return typeof window.alert("Saved")');
    assert.equal(returned, "undefined");
    // The script has returned, and only now is its box answered: alert did not wait.
    await app.dismissMessage();
    assert.deepEqual(await app.dialogs(), []);
  }));

test("links that open a new window go to the desktop's handler, Alt-clicks stay in the view", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    // The test's own listener runs after the opener's and records whether it took the
    // click; it then cancels the view's own navigation so that the page stays.
    await app.executeScript(`
      window.__clicks = [];
      window.addEventListener("click", (event) => {
        window.__clicks.push(event.defaultPrevented);
        event.preventDefault();
      });`);
    const cases = [
      { name: "plain click, _blank https", href: "https://example.com/docs?q=1#top", target: "_blank", opened: true },
      { name: "Alt-click, _blank https", href: "https://example.com/alt", target: "_blank", keys: [Key.ALT], opened: false },
      { name: "Ctrl-click, mailto without target", href: "mailto:billing@example.com", keys: [Key.CONTROL], opened: true },
      { name: "Shift-click, https without target", href: "https://example.org/shift", keys: [Key.SHIFT], opened: true },
      { name: "plain click, tel _blank", href: "tel:+27215550123", target: "_blank", opened: true },
      { name: "plain click, https without target", href: "https://example.com/same-window", opened: false },
      { name: "plain click, ftp _blank", href: "ftp://example.com/file", target: "_blank", opened: false },
    ];
    const expectedUrls = [];
    for (const [index, c] of cases.entries()) {
      const link = await app.executeScript(`
        const a = document.createElement("a");
        a.textContent = arguments[0];
        a.href = arguments[1];
        if (arguments[2]) a.target = arguments[2];
        a.style.cssText = "position:fixed;left:40px;top:40px;padding:12px;background:#fff;color:#000;z-index:99999";
        document.querySelectorAll("a[data-e2e-link]").forEach((old) => old.remove());
        a.dataset.e2eLink = "";
        document.body.append(a);
        return a;`, c.name, c.href, c.target ?? null);
      const actions = app.driver.actions();
      for (const key of c.keys ?? []) actions.keyDown(key);
      actions.move({ origin: link }).click();
      for (const key of [...(c.keys ?? [])].reverse()) actions.keyUp(key);
      await actions.perform();
      const taken = await app.executeScript("return window.__clicks.slice()");
      assert.equal(taken.length, index + 1, `${c.name}: the click reached the page`);
      assert.equal(taken[index], c.opened, `${c.name}: taken by the opener`);
      if (c.opened) {
        expectedUrls.push(c.href);
        assert.deepEqual(await app.waitForOpenedUrls(expectedUrls.length), expectedUrls, c.name);
      }
    }

    // The opener's own scope: only mailto, tel, http and https addresses.
    assert.deepEqual(await app.invoke("plugin:opener|open_url", { url: "ftp://example.com/x" }),
      { ok: false, errorType: "string", error: "Not allowed to open url ftp://example.com/x" });
    assert.deepEqual(await app.invoke("plugin:opener|open_url", { url: "https://example.net/direct" }),
      { ok: true, value: null });
    // Launched after every click: a stray launch from one of them would come before it.
    assert.deepEqual(await app.waitForOpenedUrls(expectedUrls.length + 1), [...expectedUrls, "https://example.net/direct"]);
  }));

test("the save dialog's chosen file becomes writable; other paths follow the scope", TIMEOUT, (t) =>
  withApp(t, { desktopOutsideHome: true }, async (app) => {
    const { env } = app;
    const chosenDir = path.join(env.outside, "exports");
    fs.mkdirSync(chosenDir);
    const chosen = path.join(chosenDir, "invoices.csv");
    const save = async (answer) => {
      const call = await app.begin(
        "return window.__webshell.invoke('plugin:dialog|save', { options: args[0] })",
        { title: "Export invoices", defaultPath: "invoices.csv", filters: [{ name: "CSV", extensions: ["csv"] }] });
      await app.answerSaveDialog(answer, { title: "Export invoices" });
      return call.result();
    };
    const writeText = (file, contents) => app.invoke("plugin:fs|write_text_file", { path: file, contents });
    const forbidden = (file) => ({ ok: false, errorType: "string", error: `forbidden path: ${file}` });

    // Outside every scope, the path is refused until the user picks it.
    assert.deepEqual(await writeText(chosen, "early"), forbidden(chosen));
    assert.deepEqual(await save(null), { ok: true, value: null }, "cancel gives null");
    assert.deepEqual(await writeText(chosen, "after cancel"), forbidden(chosen));
    assert.equal(fs.existsSync(chosen), false);

    assert.deepEqual(await save(chosen), { ok: true, value: chosen });
    const text = "Number,Customer,Total\nINV-0001,Ünïcødé & Co. €,1150.00\n";
    assert.deepEqual(await writeText(chosen, text), { ok: true, value: null });
    assert.equal(fs.readFileSync(chosen, "utf8"), text);
    // Choosing the existing file again goes through the Replace confirmation.
    assert.deepEqual(await save(chosen), { ok: true, value: chosen });
    assert.deepEqual(await writeText(chosen, "replaced\n"), { ok: true, value: null });
    assert.equal(fs.readFileSync(chosen, "utf8"), "replaced\n");
    // Only that one file was admitted, not its folder.
    const sibling = path.join(chosenDir, "other.csv");
    assert.deepEqual(await writeText(sibling, "x"), forbidden(sibling));

    fs.mkdirSync(path.join(env.home, "reports", "2026"), { recursive: true });
    fs.symlinkSync(env.outside, path.join(env.home, "escape"));
    const cases = [
      [path.join(env.home, "notes.txt"), true],
      [path.join(env.home, "reports", "2026", "q1.csv"), true],
      [path.join(env.desktop, "on-desktop.pdf"), true],
      [path.join(env.downloads, "downloaded.pdf"), true],
      [path.join(env.outside, "no-dialog.txt"), false],
      [`${env.home}/../outside/traversal.txt`, false],
      [path.join(env.home, "escape", "through-symlink.txt"), false],
      ["relative.txt", false],
    ];
    for (const [file, allowed] of cases) {
      const result = await writeText(file, `written to ${file}`);
      assert.deepEqual(result, allowed ? { ok: true, value: null } : forbidden(file), file);
    }
    for (const [file, allowed] of cases.filter(([f]) => path.isAbsolute(f))) {
      assert.equal(fs.existsSync(path.resolve(file)), allowed, `${file} on disk`);
    }

    // The chosen file was admitted for that run only: it is never stored.
    await app.restart();
    assert.deepEqual(await writeText(chosen, "next launch"), forbidden(chosen));
    assert.equal(fs.readFileSync(chosen, "utf8"), "replaced\n");
  }));

test("the invocation key never reaches the page's own getters or patched globals", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const target = path.join(app.env.downloads, "probe.pdf");
    const probe = await app.begin(`
      const KEY = /[0-9a-f]{64}/;
      const leaks = [];
      const originals = [];
      // Own data values only (no getter of ours runs while looking), a few levels down.
      const text = (value, depth = 0) => {
        if (typeof value === "string") return value;
        if (value === null || (typeof value !== "object" && typeof value !== "function") || depth > 3) return "";
        if (value === window || value === document || value instanceof Node) return "";
        let out = "";
        for (const name of Reflect.ownKeys(value)) {
          const d = Reflect.getOwnPropertyDescriptor(value, name);
          if (d && "value" in d) out += " " + String(typeof name === "symbol" ? "" : name) + "=" + text(d.value, depth + 1);
        }
        return out;
      };
      const watch = (where, ...values) => {
        const seen = values.map((v) => text(v)).join(" | ");
        if (KEY.test(seen)) leaks.push(where + ":" + seen.slice(0, 300));
      };
      const patch = (owner, name, wrap) => {
        const before = Reflect.getOwnPropertyDescriptor(owner, name);
        originals.push([owner, name, before]);
        Object.defineProperty(owner, name, { configurable: true, writable: true, value: wrap(owner[name]) });
      };
      // Members a request's options or headers may lack, read through the prototype chain.
      const members = ["cache", "credentials", "integrity", "keepalive", "mode", "redirect", "referrer",
        "referrerPolicy", "signal", "window", "duplex", "priority", "method", "body", "headers", "key", "cmd",
        "args", "then", "toJSON", Symbol.iterator];
      for (const name of members) {
        originals.push([Object.prototype, name, undefined]);
        Object.defineProperty(Object.prototype, name, { configurable: true,
          get() { watch("Object.prototype." + String(name), this); return undefined; } });
      }
      const wrapper = (where) => (original) => function (...a) { watch(where, this, ...a); return Reflect.apply(original, this, a); };
      patch(window, "fetch", wrapper("fetch"));
      patch(JSON, "stringify", wrapper("JSON.stringify"));
      patch(JSON, "parse", wrapper("JSON.parse"));
      patch(Promise.prototype, "then", wrapper("Promise.then"));
      patch(Response.prototype, "text", wrapper("Response.text"));
      patch(Headers.prototype, "append", wrapper("Headers.append"));
      patch(Headers.prototype, "set", wrapper("Headers.set"));
      patch(window, "encodeURIComponent", wrapper("encodeURIComponent"));
      const handler = window.webkit.messageHandlers.webshell;
      patch(handler, "postMessage", wrapper("postMessage"));
      const results = [];
      try {
        // The probe itself works: the page's own request with a key-shaped header is seen.
        await fetch("/", { headers: { "X-Probe": "ab".repeat(32) } }).catch(() => null);
        const probeWorks = leaks.length > 0;
        leaks.length = 0;
        const settle = (p) => p.then((v) => ({ ok: true, v }), (e) => ({ ok: false, e: String(e) }));
        results.push(await settle(window.__webshell.invoke("plugin:app|name")));
        results.push(await settle(window.__webshell.invoke("plugin:fs|write_file", { path: args[0] }, new Uint8Array([1, 2, 3]))));
        results.push(await settle(window.__webshell.invoke("plugin:fs|write_text_file", { path: args[0] + ".txt", contents: "x" })));
        return { probeWorks, leaks, results };
      } finally {
        for (const [owner, name, before] of originals.reverse()) {
          if (before) Object.defineProperty(owner, name, before);
          else delete owner[name];
        }
      }`, target);
    const outcome = await probe.result(30000);
    assert.equal(outcome.ok, true, JSON.stringify(outcome));
    const { probeWorks, leaks, results } = outcome.value;
    assert.equal(probeWorks, true, "the probe must catch a key-shaped value in a plain request");
    assert.deepEqual(leaks, []);
    assert.deepEqual(results, [{ ok: true, v: "Vantrel" }, { ok: true, v: null }, { ok: true, v: null }]);
    assert.deepEqual(fs.readFileSync(target), Buffer.from([1, 2, 3]));
  }));

test("a write without bytes is refused and the file is kept; a deeply nested call is refused", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const target = path.join(app.env.home, "keep.pdf");
    fs.writeFileSync(target, "precious data");
    assert.deepEqual(await app.invoke("plugin:fs|write_file", { path: target }),
      { ok: false, errorType: "string", error: "invalid args `contents` for command `write_file`: expected bytes" });
    assert.equal(fs.readFileSync(target, "utf8"), "precious data");
    // Through both ways in: the message and the request with a body.
    const deep = await app.begin(`
      let nested = 1;
      for (let i = 0; i < 200; i++) nested = [nested];
      const settle = (p) => p.then((v) => ({ ok: true, v }), (e) => ({ ok: false, e: String(e) }));
      return [await settle(window.__webshell.invoke("plugin:app|name", { nested })),
        await settle(window.__webshell.invoke("plugin:fs|write_file", { path: args[0], nested }, new Uint8Array([9])))];`,
    target);
    const refused = { ok: false, e: "arguments nested too deeply" };
    assert.deepEqual((await deep.result()).value, [refused, refused]);
    assert.equal(fs.readFileSync(target, "utf8"), "precious data");
    assert.deepEqual(fs.readdirSync(app.env.home).filter((n) => n.endsWith(".tmp")), []);
    assert.deepEqual(await app.invoke("plugin:app|name"), { ok: true, value: "Vantrel" });
  }));

test("raw bytes from the page arrive byte for byte", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    const target = path.join(app.env.downloads, "document.pdf");
    const write = (body) => app.invoke("plugin:fs|write_file", { path: target }, { body });

    const everyByte = Buffer.from(Array.from({ length: 512 }, (_, i) => (i * 7 + 3) % 256));
    assert.deepEqual(await write(everyByte), { ok: true, value: null });
    assert.deepEqual(fs.readFileSync(target), everyByte);

    // Several MB made in the page, passed as a view into a larger buffer (offset 7).
    const size = 4 * 1024 * 1024 + 13;
    const pattern = (i) => (i * 31 + (i >>> 9)) & 0xff;
    const big = await app.begin(`
      const size = args[0];
      const buffer = new ArrayBuffer(size + 20);
      const bytes = new Uint8Array(buffer, 7, size);
      for (let i = 0; i < size; i++) bytes[i] = (i * 31 + (i >>> 9)) & 0xff;
      return window.__webshell.invoke("plugin:fs|write_file", { path: args[1] }, bytes);`, size, target);
    assert.deepEqual(await big.result(60000), { ok: true, value: null });
    const written = fs.readFileSync(target);
    assert.equal(written.length, size);
    const expected = Buffer.alloc(size);
    for (let i = 0; i < size; i++) expected[i] = pattern(i);
    assert.ok(written.equals(expected), "contents differ");

    assert.deepEqual(await write(Buffer.alloc(0)), { ok: true, value: null });
    assert.equal(fs.statSync(target).size, 0);
  }));

test("closing the window ends the program with exit code 0, with every write kept", TIMEOUT, (t) =>
  withApp(t, async (app) => {
    await app.sql("CREATE TABLE e2e_kept (note TEXT)");
    assert.deepEqual(await app.sql("INSERT INTO e2e_kept VALUES (?)", ["written just before closing"]), [1, 1]);
    assert.equal(await app.restart(), 0);
    assert.deepEqual(await app.sql("SELECT note FROM e2e_kept"), [{ note: "written just before closing" }]);
    assert.equal(await app.closeWindow(), 0);
  }));
