// The document render on its own, through the page's own code (printing/pdf-render.tsx):
// bundles pdf-profile-entry.tsx with the front end's Vite set-up and renders the invoice
// of pdf-bench.mjs at 5, 50, 500 and 1,500 lines, each beside the 5-line one as a ratio.
// By default in Node, two bundles side by side, runs alternating: the renderer as the
// program ships it, and without the changes web/vite-plugins/ makes to its pagination
// (react-pdf-static-flow.ts, react-pdf-bounded-relayout.ts).
// Usage: node [--cpu-prof --cpu-prof-dir=/tmp/prof] bench/documents/pdf-profile.mjs [RUNS] [options]
//   --browser    the renderer's browser build (the one the page loads), bundled whole;
//   --shipped    only the bundle as shipped (for a CPU profile of it alone);
//   --against=NAME  the second bundle without only the change NAME ("bounded-relayout",
//                "static-flow"; see react-pdf-layout-change.ts) instead of without both;
//   --lines=N,M  only the N-line (and M-line...) invoices; documents of 1,000 lines or
//                more run a fifth of RUNS (at least 2);
//   --window     in the real window instead (xvfb-run -a; VANTREL_BIN as for the tests),
//                the bundle injected as one script, so the dialog and the bridge are left
//                out; as shipped only;
//   --save=DIR   writes a set of documents (page breaks, both sizes, wrapping text) to
//                DIR instead, for pdf-compare.mjs to hold against another build's
//                (VANTREL_PDF_UNPATCHED=1 for the renderer without the changes,
//                =bounded-relayout without that one);
//   --bundle=DIR only writes the bundle (DIR/pdf-profile-entry.js, with --window
//                DIR/pdf-profile.js).
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(here, "../../web");
const args = process.argv.slice(2);
const option = (name) => args.find((a) => a.startsWith(`--${name}=`))?.slice(name.length + 3);
const RUNS = Number(args.find((a) => /^\d+$/.test(a)) ?? 15);
const inWindow = args.includes("--window");
const browser = inWindow || args.includes("--browser");
const lineCounts = option("lines") ? option("lines").split(",").map(Number) : [5, 50, 500, 1500];
const against = option("against") ?? "1";
const save = option("save");
const bundleOnly = option("bundle");
const sideBySide = !inWindow && !save && !bundleOnly && !args.includes("--shipped");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Under web/node_modules, so that the Node build's packages resolve from the bundle.
mkdirSync(path.join(web, "node_modules/.cache"), { recursive: true });
const out = mkdtempSync(path.join(web, "node_modules/.cache/pdf-profile-"));
const done = (code = 0) => {
  rmSync(out, { recursive: true, force: true });
  process.exit(code);
};
const { build } = await import(pathToFileURL(createRequire(path.join(web, "package.json")).resolve("vite")).href);

/** Builds the entry into `out/name`; `unpatched` (as VANTREL_PDF_UNPATCHED) leaves the
 *  renderer's pagination, or the named change to it, as the library has it. */
async function bundle(name, { unpatched } = {}) {
  const given = process.env.VANTREL_PDF_UNPATCHED;
  if (unpatched) process.env.VANTREL_PDF_UNPATCHED = unpatched;
  const outDir = path.join(out, name);
  const common = { configFile: path.join(web, "vite.config.ts"), root: web, logLevel: "error" };
  try {
    if (inWindow) {
      // One classic script for the page: the renderer's browser build, as the page's chunk has it.
      await build({
        ...common,
        // A classic script has no import.meta; pdfkit only needs a base for a file it never reads here.
        define: { "process.env.NODE_ENV": JSON.stringify("production"), "import.meta.url": JSON.stringify("vantrel://bench/") },
        build: {
          lib: { entry: path.join(here, "pdf-profile-entry.tsx"), formats: ["iife"], name: "pdfProfile", fileName: () => "pdf-profile.js" },
          outDir,
          minify: true,
        },
      });
      return path.join(outDir, "pdf-profile.js");
    }
    await build({
      ...common,
      resolve: browser ? { conditions: ["browser", "import", "module", "default"], mainFields: ["browser", "module", "main"] } : {},
      // The browser build is bundled whole; the Node build leaves the packages to Node but
      // the one Vite changes.
      ssr: browser ? { noExternal: true, target: "webworker", resolve: { conditions: ["browser"] } } : { target: "node", noExternal: [/^@react-pdf\/(renderer|layout)$/] },
      build: { ssr: path.join(here, "pdf-profile-entry.tsx"), outDir, minify: false, sourcemap: false },
    });
    return path.join(outDir, "pdf-profile-entry.js");
  } finally {
    if (given === undefined) delete process.env.VANTREL_PDF_UNPATCHED;
    else process.env.VANTREL_PDF_UNPATCHED = given;
  }
}

const shipped = await bundle("shipped");

if (bundleOnly) {
  mkdirSync(bundleOnly, { recursive: true });
  writeFileSync(path.join(bundleOnly, path.basename(shipped)), readFileSync(shipped));
  done();
}

if (inWindow) {
  const script = readFileSync(shipped, "utf8");
  const { withApp } = await import("../../tests/e2e/lib/index.mjs");
  await withApp(null, { timeout: 600000 }, async (app) => {
    await app.goto("/");
    await app.executeScript(`${script}\nwindow.pdfProfile = pdfProfile;`);
    for (const lines of lineCounts) {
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
  done();
}

const builds = [["as shipped", await import(pathToFileURL(shipped).href)]];

if (save) {
  // Every variant's PDF into the folder, for pdf-compare.mjs.
  const { variantRequests, renderPdfBytes } = builds[0][1];
  mkdirSync(save, { recursive: true });
  const variants = Object.entries(variantRequests());
  for (const [name, request] of variants) writeFileSync(path.join(save, `${name}.pdf`), await renderPdfBytes(request));
  console.log(`${variants.length} PDFs in ${save}`);
  done();
}

const withoutLabel = against === "1" ? "without the changes" : `without ${against}`;
if (sideBySide) builds.push([withoutLabel, await import(pathToFileURL(await bundle("plain", { unpatched: against })).href)]);

console.log(`== the document render in Node (${browser ? "browser" : "Node"} build; median of ${RUNS} runs after one, builds alternating)`);
// Wall time, and the process's CPU time (on a machine shared with other work, the CPU time
// moves less with the load; the garbage collector's threads count in it).
const medians = builds.map(() => new Map());
const cpuMedians = builds.map(() => new Map());
for (const lines of lineCounts) {
  const times = builds.map(() => []);
  const cpu = builds.map(() => []);
  const bytes = [];
  const runs = lines >= 1000 ? Math.max(2, Math.round(RUNS / 5)) : RUNS;
  for (let run = 0; run <= runs; run++) {
    for (const [index, [, { benchRequest, renderPdfBytes }]] of builds.entries()) {
      const request = benchRequest(lines);
      const start = performance.now();
      const cpuStart = process.cpuUsage();
      bytes[index] = await renderPdfBytes(request);
      times[index].push(performance.now() - start);
      const used = process.cpuUsage(cpuStart);
      cpu[index].push((used.user + used.system) / 1000);
    }
  }
  const figures = builds.map(([label], index) => {
    const figure = median(times[index].slice(1));
    const cpuFigure = median(cpu[index].slice(1));
    medians[index].set(lines, figure);
    cpuMedians[index].set(lines, cpuFigure);
    const ratio = (map, value) => `${(value / map.get(lineCounts[0])).toFixed(1).padStart(5)} x`;
    return `${label} ${figure.toFixed(1).padStart(8)} ms (${ratio(medians[index], figure)}), CPU ${cpuFigure.toFixed(0).padStart(6)} ms (${ratio(cpuMedians[index], cpuFigure)} ${lineCounts[0]} lines)`;
  });
  const same = bytes.every((b) => b.length === bytes[0].length) ? "" : "  (sizes differ!)";
  console.log(`${`${lines}-line invoice`.padEnd(18)} ${figures.join("   ")}   first render ${times[0][0].toFixed(0)} ms   ${bytes[0].length} bytes${same}${runs === RUNS ? "" : `   (median of ${runs})`}`);
}
// How the cost grows: each size against the one before it.
for (const [index, [label]] of builds.entries()) {
  const step = (map, lines, i) => (map.get(lines) / map.get(lineCounts[i])).toFixed(2);
  const steps = lineCounts.slice(1).map((lines, i) => `${lines}/${lineCounts[i]} lines ${step(medians[index], lines, i)} x (CPU ${step(cpuMedians[index], lines, i)} x)`);
  console.log(`${label}: ${steps.join(", ")}`);
}
done();
