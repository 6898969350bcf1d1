// After many page visits the window's page moves into a fresh web process: the old
// process ends, the same page is on screen, and the window works as before.
import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";

import { seedContact } from "./lib/flows.mjs";
import { waitUntil, withApp } from "./lib/index.mjs";
import { familyGone, processFamily } from "./lib/processes.mjs";

// As web/app/page-renewal.ts counts them.
const RENEW_AFTER_VISITS = 50;

const comm = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return null;
  }
};
const webProcesses = (app) => processFamily(app.pid).filter((p) => comm(p.pid) === "WebKitWebProces");

const freshPageShown = (app) =>
  app.executeScript('return window.__beforeRenewal === undefined && document.getElementById("root")?.childElementCount > 0');

test("the page moves into a fresh web process after many visits, and works there", { timeout: 180000 }, (t) =>
  withApp(t, async (app) => {
    await seedContact(app, "c-1", "Acme Ltd");
    const [before] = webProcesses(app);
    assert.ok(before, "a web process runs the page");
    await app.executeScript("window.__beforeRenewal = true");

    const routes = ["/invoices", "/settings/app", "/quotes", "/"];
    for (let i = 1; i < RENEW_AFTER_VISITS; i++) {
      const route = routes[i % routes.length];
      await app.navigate(route);
      await app.waitForRoute(route);
    }
    assert.equal(await app.executeScript("return window.__beforeRenewal"), true, "no fresh page before the visits are done");
    await app.navigate("/customers");
    await waitUntil(() => freshPageShown(app), { timeout: 30000, message: "the fresh page to take the window" });

    assert.equal(await app.route(), "/customers");
    await app.waitForText("Acme Ltd");
    await waitUntil(() => familyGone([before]), { message: "the old web process to end" });
    const after = webProcesses(app);
    assert.equal(after.length, 1, "one web process");
    assert.notEqual(after[0].pid, before.pid);

    // Input reaches the fresh page, and its writes reach the book.
    await app.clickByText("New Customer");
    await app.fill(await app.fieldByLabel("Company Name"), "Beta Traders");
    await app.clickByText("Create Contact", { exact: true });
    await app.waitForText("Contact created");
    const rows = await app.sql("SELECT display_name FROM contacts ORDER BY display_name");
    assert.deepEqual(rows.map((r) => r.display_name), ["Acme Ltd", "Beta Traders"]);
  }));
