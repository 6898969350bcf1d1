// What a failed test leaves for the reader in tests/e2e/out/: the page (after two
// animation frames), the whole X screen (native dialogs included) and the logs of the
// program and of every helper (WebKitWebDriver, Xvfb, xsettingsd, the session bus).
import fsp from "node:fs/promises";
import path from "node:path";

import { captureScreen } from "./native.mjs";
import { E2E_DIR, helperLogs, tail } from "./processes.mjs";
import { withTimeout } from "./wait.mjs";

export const OUT_DIR = path.join(E2E_DIR, "out");

function safeName(name) {
  return String(name).replace(/[^A-Za-z0-9._-]+/g, "-").replace(/^-+|-+$/g, "").slice(0, 120) || "test";
}

/** Saves <name>.png, <name>.screen.png and <name>.log; returns the files written. */
export async function saveArtifacts(app, name) {
  await fsp.mkdir(OUT_DIR, { recursive: true });
  const base = path.join(OUT_DIR, safeName(name));
  const saved = [];
  if (!app.exited()) {
    try {
      await withTimeout(app.waitForPaint(), 3000, "two animation frames");
    } catch { /* the page may be stuck; take the picture anyway */ }
    try {
      const png = await withTimeout(app.driver.takeScreenshot(), 5000, "screenshot");
      await fsp.writeFile(`${base}.png`, png, "base64");
      saved.push(`${base}.png`);
    } catch { /* no page to capture */ }
  }
  try {
    await captureScreen(`${base}.screen.png`);
    saved.push(`${base}.screen.png`);
  } catch { /* no display */ }
  let log = `== program\n${await tail(app.env.programLog, 500)}\n`;
  for (const [what, file] of helperLogs(app)) log += `== ${what}\n${await tail(file, 200)}\n`;
  await fsp.writeFile(`${base}.log`, log);
  saved.push(`${base}.log`);
  return saved;
}
