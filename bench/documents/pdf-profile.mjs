// The document render in Node, through the page's own code (document-pdf-render.tsx):
// bundles pdf-profile-entry.tsx with the front end's Vite set-up, renders the 1-line
// and the 50-line invoice of pdf-bench.mjs and prints medians; with --cpu-prof node
// writes a profile of the runs.
// Usage: node [--cpu-prof --cpu-prof-dir=/tmp/prof] bench/documents/pdf-profile.mjs [RUNS] [--browser] [--lines=N]
//   --browser bundles the renderer's browser build (the one the page loads) instead;
//   --window renders in the real window (xvfb-run -a; VANTREL_BIN as for the tests), the
//   document code injected as one script, so the bridge and the dialog are left out;
//   --lines=N renders only the N-line invoice;
//   --save=DIR writes a set of documents (page breaks, both sizes, wrapping text) to DIR
//   instead, for pdf-compare.mjs to hold against another build's;
//   --bundle=DIR only writes the bundle (DIR/pdf-profile-entry.js; with --window DIR/pdf-profile.js).
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { createRequire } from "node:module";

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, "../../web");
const args = process.argv.slice(2);
const RUNS = Number(args.find((a) => /^\d+$/.test(a)) ?? 9);
const inWindow = args.includes("--window");
const browser = inWindow || args.includes("--browser");
const only = args.find((a) => a.startsWith("--lines="));
const save = args.find((a) => a.startsWith("--save="))?.slice(7);
const bundleOnly = args.find((a) => a.startsWith("--bundle="))?.slice(9);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Under web/node_modules, so that the Node build's packages resolve from the bundle.
mkdirSync(path.join(web, "node_modules/.cache"), { recursive: true });
const out = mkdtempSync(path.join(web, "node_modules/.cache/pdf-profile-"));

const { build } = await import(pathToFileURL(createRequire(path.join(web, "package.json")).resolve("vite")).href);

if (inWindow) {
  // One classic script for the page: the renderer's browser build, as the page's chunk has it.
  await build({
    configFile: path.join(web, "vite.config.ts"),
    root: web,
    logLevel: "warn",
    // A classic script has no import.meta; pdfkit only needs a base for a file it never reads here.
    define: { "process.env.NODE_ENV": JSON.stringify("production"), "import.meta.url": JSON.stringify("vantrel://bench/") },
    build: {
      lib: { entry: path.join(here, "pdf-profile-entry.tsx"), formats: ["iife"], name: "pdfProfile", fileName: () => "pdf-profile.js" },
      outDir: out,
      emptyOutDir: true,
      minify: true,
    },
  });
  const script = readFileSync(path.join(out, "pdf-profile.js"), "utf8");
  if (bundleOnly) {
    mkdirSync(bundleOnly, { recursive: true });
    writeFileSync(path.join(bundleOnly, "pdf-profile.js"), script);
    rmSync(out, { recursive: true, force: true });
    process.exit(0);
  }
  const { withApp } = await import("../../tests/e2e/lib/index.mjs");
  await withApp(null, { timeout: 600000 }, async (app) => {
    await app.goto("/");
    await app.executeScript(`${script}\nwindow.pdfProfile = pdfProfile;`);
    for (const lines of only ? [Number(only.slice(8))] : [1, 50]) {
      const times = await app.executeAsyncScript(
        `const [lines, runs, done] = arguments;
         (async () => {
           const request = pdfProfile.benchRequest(lines);
           const times = [];
           for (let run = 0; run <= runs; run++) {
             const start = performance.now();
             await pdfProfile.renderPdfBytes(request);
             times.push(performance.now() - start);
           }
           return times;
         })().then(done, (error) => done({ error: String(error) }));`,
        lines,
        RUNS,
      );
      if (times.error) throw new Error(times.error);
      console.log(`${String(lines).padStart(2)}-line invoice in the window: first ${times[0].toFixed(1)} ms, median of ${RUNS} ${median(times.slice(1)).toFixed(1)} ms`);
    }
  });
  rmSync(out, { recursive: true, force: true });
  process.exit(0);
}

await build({
  configFile: path.join(web, "vite.config.ts"),
  root: web,
  logLevel: "warn",
  resolve: browser ? { conditions: ["browser", "import", "module", "default"], mainFields: ["browser", "module", "main"] } : {},
  // The browser build is bundled whole; the Node build leaves the packages to Node.
  ssr: browser ? { noExternal: true, target: "webworker", resolve: { conditions: ["browser"] } } : { target: "node", noExternal: [/@react-pdf\/layout/] },
  build: { ssr: path.join(here, "pdf-profile-entry.tsx"), outDir: out, emptyOutDir: true, minify: false, sourcemap: false },
});
if (bundleOnly) {
  mkdirSync(bundleOnly, { recursive: true });
  writeFileSync(path.join(bundleOnly, "pdf-profile-entry.js"), readFileSync(path.join(out, "pdf-profile-entry.js")));
  rmSync(out, { recursive: true, force: true });
  process.exit(0);
}
const { benchRequest, variantRequests, renderPdfBytes } = await import(pathToFileURL(path.join(out, "pdf-profile-entry.js")).href);

if (save) {
  // Every variant's PDF into the folder, for pdf-compare.mjs.
  mkdirSync(save, { recursive: true });
  for (const [name, request] of Object.entries(variantRequests())) writeFileSync(path.join(save, `${name}.pdf`), await renderPdfBytes(request));
  console.log(`${Object.keys(variantRequests()).length} PDFs in ${save}`);
  rmSync(out, { recursive: true, force: true });
  process.exit(0);
}


for (const lines of only ? [Number(only.slice(8))] : [1, 50]) {
  const request = benchRequest(lines);
  const times = [];
  const cpu = [];
  let bytes;
  for (let run = 0; run <= RUNS; run++) {
    const start = performance.now();
    const startCpu = process.cpuUsage();
    bytes = await renderPdfBytes(request);
    times.push(performance.now() - start);
    const used = process.cpuUsage(startCpu);
    cpu.push((used.user + used.system) / 1000);
  }
  // CPU time beside the wall time: less at the mercy of the machine's other work.
  console.log(
    `${String(lines).padStart(2)}-line invoice: first ${times[0].toFixed(1)} ms, median of ${RUNS} ${median(times.slice(1)).toFixed(1)} ms ` +
      `(CPU ${median(cpu.slice(1)).toFixed(1)} ms; ${bytes.length} bytes)`,
  );
}
rmSync(out, { recursive: true, force: true });
