// Times front-end reads on the shared large book (100,000 invoices, 5 lines each,
// 10,000 contacts, 2,000 products) through the real SQL plugin, beside exactly the same
// statements run straight on SQLite (raw_sqlite.py), and prints one table.
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { sqlHost } from "@/test/sql-host";

const ITERATIONS = 10;
const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, "..", "..");
const BUILD_DIR = process.env.BUILD_DIR ?? "build";
// The shared large book (bench/sql/large_book.cpp), written before the first load.
const MAKE_LARGE_BOOK = path.resolve(repoRoot, BUILD_DIR, "bench", "make_large_book");

export type Operation = [name: string, run: () => Promise<unknown>];

interface Captured {
  sql: string;
  params: unknown[];
}

// Records the statements an operation sends, so SQLite alone can run exactly those.
async function capture(run: () => Promise<unknown>): Promise<Captured[]> {
  const bridge = globalThis.__webshell!;
  const original = bridge.invoke;
  const seen: Captured[] = [];
  bridge.invoke = (command, args = {}, body) => {
    if (command === "plugin:sql|select") seen.push({ sql: String(args.query), params: args.values as unknown[] });
    return original(command, args, body);
  };
  try {
    await run();
  } finally {
    bridge.invoke = original;
  }
  return seen;
}

async function medianMs(run: () => Promise<unknown>, iterations: number): Promise<number> {
  const samples: number[] = [];
  for (let i = 0; i < iterations; i++) {
    const start = performance.now();
    await run();
    samples.push(performance.now() - start);
  }
  samples.sort((a, b) => a - b);
  return samples[Math.floor(samples.length / 2)];
}

let compared: Promise<void> | undefined;

/** Writes the large book into the test host's data folder (`prepare` may add to it
 *  through the plugin before anything is timed), then times and prints; each figure is
 *  the median of `iterations` runs (10 unless given). Runs once per file however often
 *  the bench runner calls it: the book can be written only once. */
export function compareOnLargeBook(
  operations: Operation[],
  prepare: () => Promise<void> = async () => {},
  iterations = ITERATIONS,
): Promise<void> {
  compared ??= compare(operations, prepare, iterations);
  return compared;
}

async function compare(operations: Operation[], prepare: () => Promise<void>, iterations: number): Promise<void> {
  const generateStart = performance.now();
  execFileSync(MAKE_LARGE_BOOK, [sqlHost().xdgDataHome], { stdio: "inherit" });
  console.log(`book generated in ${((performance.now() - generateStart) / 1000).toFixed(1)} s`);
  await prepare();

  const ops = [];
  const pluginMs: Record<string, number> = {};
  for (const [name, run] of operations) {
    ops.push({ name, statements: await capture(run) });
    pluginMs[name] = await medianMs(run, iterations);
  }
  const db = path.join(sqlHost().xdgDataHome, "com.oskerfield.vantrel", "zell.db");
  const rawMs = JSON.parse(
    execFileSync("python3", [path.join(here, "raw_sqlite.py")], {
      input: JSON.stringify({ db, iterations, ops }),
      encoding: "utf8",
    }),
  ) as Record<string, number>;

  console.table(
    operations.map(([name]) => ({
      operation: name,
      "plugin ms (median)": pluginMs[name].toFixed(2),
      "raw SQLite ms (median)": rawMs[name].toFixed(2),
      ratio: (pluginMs[name] / rawMs[name]).toFixed(2),
    })),
  );
}

/** vitest bench options for a comparison that times itself: run it once. */
export const RUN_ONCE = { iterations: 1, warmupIterations: 0, time: 0, warmupTime: 0 };
