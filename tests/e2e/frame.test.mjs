// The application frame on the real window: sidebar sections and the advanced-features
// rule, page titles and the active link, the frame staying put under the wheel, the
// colour scheme and accent tokens, and following the desktop's light/dark preference live.
import assert from "node:assert/strict";
import { test } from "node:test";
import { isDeepStrictEqual } from "node:util";

import { waitUntil, withApp } from "./lib/index.mjs";
import { turnWheel } from "./lib/native.mjs";

const BASE_SECTIONS = [
  ["", ["Dashboard"]],
  ["Sales", ["Invoices", "Quotes", "Customers"]],
  ["Settings", ["Business Profile", "App Settings"]],
];
const ALL_SECTIONS = [
  ["", ["Dashboard"]],
  ["Sales", ["Invoices", "Quotes", "Customers"]],
  ["Purchasing", ["Purchase Orders", "Suppliers", "Expenses"]],
  ["Catalog", ["Products & Services", "Categories"]],
  ["Settings", ["Business Profile", "App Settings"]],
];

/** Waits until `probe` gives { done: true, value } and returns the value; a time-out names the last value seen. */
async function poll(what, probe, { timeout = 10000 } = {}) {
  let last;
  await waitUntil(async () => (last = await probe()).done, {
    timeout, message: () => `${what}; last seen: ${JSON.stringify(last?.value)}` });
  return last.value;
}

/** What the frame shows: sidebar groups and links, active and current links, header title. */
function frameState(app) {
  return app.executeScript(`
    const aside = document.querySelector("aside");
    const text = (el) => (el?.textContent ?? "").trim();
    return {
      route: location.pathname,
      dark: document.documentElement.classList.contains("dark"),
      hasSidebar: !!aside,
      sections: aside ? [...aside.querySelectorAll("nav > [data-section]")].map((s) =>
        [s.dataset.section, [...s.querySelectorAll("a")].map(text)]) : [],
      active: aside ? [...aside.querySelectorAll("nav a[data-active]")].map(text) : [],
      current: aside ? [...aside.querySelectorAll('nav a[aria-current="page"]')].map(text) : [],
      title: text(document.querySelector("header h1")),
      footer: aside ? text(aside.lastElementChild) : "",
    };`);
}

// The seed settings follow the desktop (light here), so the class "dark" the page is
// delivered with goes away once the settings row has been read and applied.
async function waitForSettingsApplied(app, { dark }) {
  return poll(`the page to apply its settings (dark: ${dark})`, async () => {
    const state = await frameState(app);
    return { done: state.dark === dark && state.hasSidebar, value: state };
  });
}

async function rootTokens(app) {
  return app.executeScript(`
    const s = document.documentElement.style;
    return [...s].map((name) => [name, s.getPropertyValue(name)]);`);
}

test("the sidebar shows Purchasing and Catalog only with advanced features on", (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    let state = await waitForSettingsApplied(app, { dark: false });
    assert.deepEqual(state.sections, BASE_SECTIONS);
    assert.equal(state.footer, "Vantrel v1.0.0");

    await app.sqlExecute("UPDATE app_settings SET show_advanced_features = 1");
    await app.goto("/suppliers");
    state = await poll("the advanced sections", async () => {
      const s = await frameState(app);
      return { done: s.sections.length === 5, value: s };
    });
    assert.deepEqual(state.sections, ALL_SECTIONS);
    assert.deepEqual(state.active, ["Suppliers"]);
    assert.equal(state.title, "Suppliers");
  }));

test("titles and the active link follow the route, inside the page and on reload", (t) =>
  withApp(t, async (app) => {
    await app.goto("/");
    await waitForSettingsApplied(app, { dark: false });
    const cases = [
      ["/", "Dashboard", ["Dashboard"]],
      ["/customers/new", "New — Customers", ["Customers"]],
      ["/invoices/abc/edit", "Edit — Invoices", ["Invoices"]],
      ["/settings/app", "App Settings", ["App Settings"]],
      ["/products/p1", "Products & Services", []],
      // Titled by neither table, but still under the App Settings link.
      ["/settings/app/", "Zell", ["App Settings"]],
    ];
    for (const [route, title, active] of cases) {
      await app.goto(route);
      const state = await poll(`the title of ${route}`, async () => {
        const s = await frameState(app);
        return { done: s.title === title, value: s };
      });
      assert.deepEqual(state.active, active, route);
      assert.deepEqual(state.current, active, route);
    }

    // A sidebar link navigates inside the page: no reload, the layout stays.
    await app.executeScript("window.__sameDocument = true");
    await app.clickByText("Quotes", { exact: true, within: "aside nav" });
    const state = await poll("the quotes list", async () => {
      const s = await frameState(app);
      return { done: s.route === "/quotes" && s.title === "Quotes", value: s };
    });
    assert.deepEqual(state.active, ["Quotes"]);
    assert.equal(await app.executeScript("return window.__sameDocument === true"), true);
  }));

test("previews fill the window; an unknown path shows the error screen", (t) =>
  withApp(t, async (app) => {
    await app.goto("/invoices/some-id/preview");
    let state = await frameState(app);
    assert.equal(state.hasSidebar, false);
    assert.equal(state.title, "");

    await app.goto("/settings");
    await app.waitForText("Page not found");
    state = await frameState(app);
    assert.equal(state.hasSidebar, false);
  }));

// Where the window and the page stand after the wheel: the window's own scroll position,
// the document's height, the frame's boxes, and the page's own scroll box (the nearest
// box under the pointer that scrolls vertically) with how far it can go.
const SCROLL_STATE = `
const [x, y] = arguments[0];
const main = document.querySelector("main");
let box = document.elementFromPoint(x, y);
while (box && box !== main && !(box.scrollHeight > box.clientHeight && /auto|scroll/.test(getComputedStyle(box).overflowY))) box = box.parentElement;
const header = document.querySelector("header").getBoundingClientRect();
return {
  window: [scrollX, scrollY, document.scrollingElement.scrollTop],
  documentHeight: document.documentElement.scrollHeight,
  header: [header.top, header.bottom].map(Math.round),
  sidebarTop: Math.round(document.querySelector("aside").getBoundingClientRect().top),
  box: box && [Math.round(box.scrollTop), box.scrollHeight - box.clientHeight],
};`;

const FORM_PAGES = ["/settings/business-profile", "/settings/app", "/customers/new", "/suppliers/new", "/invoices/new", "/quotes/new", "/products/new"];

test("a wheel turned to the end of every form page moves only the page: the window stays at 0, the header in view", { timeout: 240000 }, (t) =>
  withApp(t, async (app) => {
    for (const [width, height] of [[800, 600], [1280, 800]]) {
      await app.resizeWindow(width, height);
      for (const route of FORM_PAGES) {
        const where = `${route} at ${width} × ${height}`;
        await app.goto(route);
        await app.waitForSelector('main form button[type="submit"]');
        const point = await app.executeScript(`const r = document.querySelector("main").getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2];`);
        await turnWheel(app.mainWindow, point, 40);
        // Until everything has come to rest: the same state on two reads 150 ms apart.
        let last = null;
        const state = await waitUntil(async () => {
          const now = await app.executeScript(SCROLL_STATE, point);
          const still = isDeepStrictEqual(now, last);
          last = now;
          return still && now;
        }, { interval: 150, message: () => `${where} at rest after the wheel; last seen ${JSON.stringify(last)}` });

        assert.deepEqual(state.window, [0, 0, 0], `${where}: the window scrolled`);
        assert.ok(state.documentHeight <= height, `${where}: the document is ${state.documentHeight} px tall in a ${height} px window`);
        assert.deepEqual(state.header, [0, 56], `${where}: the header`);
        assert.equal(state.sidebarTop, 0, `${where}: the sidebar`);
        // The wheel reached the page: its own box went to its end.
        const [top, most] = state.box;
        if (most > 0) assert.ok(top >= most - 1, `${where}: the page's box at ${top} of ${most}`);
      }
    }
  }));

test("the colour scheme and the accent set the class and the seven tokens in order", (t) =>
  withApp(t, async (app) => {
    const cases = [
      ["light", "#34C759", false, "135 59% 49%", "0 0% 100%"],
      ["dark", "#FFCC00", true, "48 100% 50%", "222 21% 6.5%"],
      // An accent that is no colour falls back to the default instead of writing NaN.
      ["dark", "", true, "211 100% 50%", "0 0% 100%"],
    ];
    for (const [scheme, accent, dark, hsl, foreground] of cases) {
      await app.sqlExecute("UPDATE app_settings SET color_scheme = ?, accent_color_hex = ?", [scheme, accent]);
      await app.goto("/");
      await poll(`the ${scheme} scheme with accent ${JSON.stringify(accent)}`, async () => {
        const value = { dark: (await frameState(app)).dark, tokens: await rootTokens(app) };
        return { done: value.dark === dark && value.tokens[0]?.[1] === hsl, value };
      });
      assert.deepEqual(await rootTokens(app), [
        ["--primary", hsl],
        ["--primary-foreground", foreground],
        ["--ring", hsl],
        ["--sidebar-primary", hsl],
        ["--sidebar-ring", hsl],
        ["--chart-1", hsl],
        ["--sidebar-primary-foreground", foreground],
      ]);
      // The inline tokens win over the stylesheet's in either scheme.
      const computed = await app.executeScript(
        "return getComputedStyle(document.documentElement).getPropertyValue('--primary').trim()");
      assert.equal(computed, hsl);
    }
  }));

// The desktop's preference comes from the X settings daemon's theme name; the harness
// starts one on the test's display before the program, and a change of the theme name
// reaches the running program as a live change.
const theme = (name) => ({ "Net/ThemeName": name });

test("under the system scheme the page follows the desktop live, and only then", (t) =>
  withApp(t, { xsettings: theme("Adwaita") }, async (app) => {
    await app.goto("/");
    await waitForSettingsApplied(app, { dark: false });
    await app.executeScript("window.__sameDocument = true");

    app.changeXSettings(theme("Adwaita-dark"));
    await poll("the page to turn dark", async () => ({ done: (await frameState(app)).dark, value: null }));
    app.changeXSettings(theme("Adwaita"));
    await poll("the page to turn light", async () => ({ done: !(await frameState(app)).dark, value: null }));
    assert.equal(await app.executeScript("return window.__sameDocument === true"), true, "no reload");

    // A fixed scheme no longer listens to the desktop.
    await app.sqlExecute("UPDATE app_settings SET color_scheme = 'dark'");
    await app.goto("/");
    await waitForSettingsApplied(app, { dark: true });
    // Wait until the page itself sees each switch, then check the class stayed.
    const systemDark = () => app.executeScript("return matchMedia('(prefers-color-scheme: dark)').matches");
    app.changeXSettings(theme("Adwaita-dark"));
    await poll("the desktop to report dark", async () => ({ done: await systemDark(), value: null }));
    app.changeXSettings(theme("Adwaita"));
    await poll("the desktop to report light", async () => ({ done: !(await systemDark()), value: null }));
    await app.waitForPaint();
    assert.equal((await frameState(app)).dark, true);
  }));

// The three families come from the program's own files: the page asks nothing of the
// network, and every face the page uses loads.
test("the fonts load from the embedded files, with no request beyond the program", (t) =>
  withApp(t, async (app) => {
    await app.waitForText("Dashboard");
    const faces = await app.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const wanted = ["300 16px Inter", "400 16px Inter", "700 16px Inter",
        "500 16px 'Space Grotesk'", "700 16px 'Space Grotesk'", "400 16px 'Space Mono'", "700 16px 'Space Mono'"];
      // Every address the stylesheet names: imports and the faces' sources.
      const addresses = [];
      for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
          if (rule instanceof CSSImportRule) addresses.push(new URL(rule.href, sheet.href).href);
          if (rule instanceof CSSFontFaceRule) {
            for (const [, url] of rule.style.getPropertyValue("src").matchAll(/url\\(["']?([^"')]+)/g)) {
              addresses.push(new URL(url, sheet.href).href);
            }
          }
        }
      }
      Promise.all(wanted.map((font) => document.fonts.load(font, "Aa"))).then(() => done({
        loaded: wanted.filter((font) => document.fonts.check(font, "Aa")),
        addresses,
      }), (error) => done({ error: String(error) }));`);
    assert.equal(faces.error, undefined);
    assert.equal(faces.loaded.length, 7, `faces loaded: ${faces.loaded.join(", ")}`);
    assert.ok(faces.addresses.some((address) => address.endsWith(".woff2")), "the faces come as font files");
    assert.deepEqual(faces.addresses.filter((address) => !address.startsWith("app://localhost/")), []);
  }));
