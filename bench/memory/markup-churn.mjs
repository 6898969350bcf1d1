// Whether the web engine keeps memory for markup inserted and removed, without the
// program: the markup of one of the program's pages (its <main>, as rendered), inserted
// into a page and removed again ROUNDS × 300 times, in the bare WebKitGTK window and in
// the program, with the own memory (Pss_Anon + Pss_Shmem of the process and its
// descendants) after 20 s of rest between rounds. No React, no query, no bridge call
// takes part in the loop.
//
// Usage (under X): node bench/memory/markup-churn.mjs [route] [rounds]   (default
// /settings/app, 2; BUILD_DIR, default build)
import path from "node:path";
import { fileURLToPath } from "node:url";

import { sleep, startApp } from "../../tests/e2e/lib/index.mjs";
import { ownMb } from "../lib/own-memory.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const BUILD = path.resolve(here, "..", "..", process.env.BUILD_DIR || "build");
const ROUTE = process.argv[2] ?? "/settings/app";
const ROUNDS = Number(process.argv[3] ?? 2);
const PER_ROUND = 300;


// A hundred insertions a call (a script may run for 30 s at most), each drawn twice.
const CHURN = `
  const done = arguments[arguments.length - 1], markup = arguments[0];
  (async () => {
    for (let i = 0; i < 100; i++) {
      const box = document.createElement("div");
      box.innerHTML = markup;
      document.body.appendChild(box);
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      box.remove();
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
  })().then(() => done(true), (error) => done(String(error)));`;

async function churn(name, app, markup) {
  await sleep(6000);
  console.log(`  ${name}: at rest ${ownMb(app.pid).toFixed(1)} MB`);
  for (let round = 1; round <= ROUNDS; round++) {
    for (let i = 0; i < PER_ROUND / 100; i++) await app.executeAsyncScript(CHURN, markup);
    await sleep(20000);
    console.log(`  ${name}: after ${round * PER_ROUND} insertions and 20 s of rest ${ownMb(app.pid).toFixed(1)} MB`);
  }
}

async function main() {
  if (!process.env.DISPLAY) throw new Error("no DISPLAY: run under xvfb-run -a");
  let markup;
  const source = await startApp({ binary: path.join(BUILD, "vantrel"), waitForRoot: true });
  try {
    await source.navigate(ROUTE);
    await source.waitForRoute(ROUTE);
    await sleep(2000);
    markup = await source.executeScript('return document.querySelector("main").innerHTML');
  } finally {
    await source.stop();
  }
  console.log(`== ${ROUTE}'s markup (${markup.length} characters) inserted and removed, own memory MB`);
  const bare = await startApp({ binary: path.join(BUILD, "bench", "startup", "bare_webview"), browserName: "bare-webview",
    windowTitle: "Bare WebView" });
  try {
    await churn("bare WebKitGTK window", bare, markup);
  } finally {
    await bare.stop();
  }
  const app = await startApp({ binary: path.join(BUILD, "vantrel"), waitForRoot: true });
  try {
    await churn("vantrel", app, markup);
  } finally {
    await app.stop();
  }
}

await main();
process.exit(0);
