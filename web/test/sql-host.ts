// The real SQL plugin for tests: a `sql_host` process (tests/host/) that serves it on
// standard input and output as JSON lines, one per call, with its own temporary
// XDG_DATA_HOME. The setup file installs `globalThis.__webshell` on top of it.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const DATABASE_URL = "sqlite:zell.db";
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");

/** VANTREL_SQL_HOST, else the lead's build, else the SQL engineer's build. */
export function sqlHostPath(): string {
  const configured = process.env.VANTREL_SQL_HOST;
  if (configured) {
    if (!existsSync(configured)) throw new Error(`VANTREL_SQL_HOST=${configured} does not exist`);
    return configured;
  }
  const candidates = ["build", "build-sql"].map((dir) => path.join(repoRoot, dir, "tests", "host", "sql_host"));
  const found = candidates.find((p) => existsSync(p));
  if (!found) {
    throw new Error(
      `sql_host not found (looked for ${candidates.join(", ")}); build it with ` +
        "`cmake --build build --target sql_host` or set VANTREL_SQL_HOST",
    );
  }
  return found;
}

interface Pending {
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

interface Answer {
  id: number | null;
  ok: boolean;
  value?: unknown;
  error?: string;
}

// Hosts not stopped by the end of the worker (a call made after the file's last test,
// e.g. a late refetch) are ended and their folders removed when the process exits.
const live = new Set<SqlHost>();
process.once("exit", () => {
  for (const host of live) host.kill();
});

export class SqlHost {
  /** The temporary XDG_DATA_HOME; the database is in com.oskerfield.vantrel/ under it. */
  readonly xdgDataHome: string;
  private readonly child: ChildProcessWithoutNullStreams;
  private readonly pending = new Map<number, Pending>();
  private nextId = 1;
  private exited: Promise<void>;

  constructor() {
    this.xdgDataHome = mkdtempSync(path.join(process.env.VANTREL_SQL_TMP ?? tmpdir(), "vantrel-sql-"));
    this.child = spawn(sqlHostPath(), [], {
      env: { ...process.env, XDG_DATA_HOME: this.xdgDataHome },
      stdio: ["pipe", "pipe", "pipe"],
    });
    live.add(this);
    this.child.stderr.on("data", (chunk) => process.stderr.write(chunk));
    createInterface({ input: this.child.stdout }).on("line", (line) => this.answer(line));
    this.exited = new Promise((resolve) => {
      this.child.on("exit", (code, signal) => {
        const reason = `sql_host exited (${signal ?? code}) before answering`;
        for (const p of this.pending.values()) p.reject(reason);
        this.pending.clear();
        resolve();
      });
      this.child.on("error", (error) => {
        for (const p of this.pending.values()) p.reject(`sql_host failed to start: ${error.message}`);
        this.pending.clear();
        resolve();
      });
    });
  }

  /** The database file the program would use. */
  get databaseFile(): string {
    return path.join(this.xdgDataHome, "com.oskerfield.vantrel", "zell.db");
  }

  /** Like the shell's bridge: arguments travel as JSON; a refusal rejects with its plain text. */
  invoke(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.child.stdin.write(JSON.stringify({ id, cmd, args }) + "\n");
    });
  }

  /** Waits for pending calls, ends the process and removes its data folder. */
  async stop(): Promise<void> {
    this.child.stdin.end();
    await this.exited;
    live.delete(this);
    rmSync(this.xdgDataHome, { recursive: true, force: true });
  }

  /** Synchronous last resort at process exit. */
  kill(): void {
    this.child.kill("SIGKILL");
    rmSync(this.xdgDataHome, { recursive: true, force: true });
  }

  private answer(line: string): void {
    const message = JSON.parse(line) as Answer;
    const p = message.id === null ? undefined : this.pending.get(message.id);
    if (!p) return;
    this.pending.delete(message.id!);
    if (message.ok) p.resolve(message.value);
    else p.reject(message.error);
  }
}

let current: SqlHost | null = null;

/** The host behind `globalThis.__webshell`, started on first use. */
export function sqlHost(): SqlHost {
  current ??= new SqlHost();
  return current;
}

export async function stopSqlHost(): Promise<void> {
  const host = current;
  current = null;
  await host?.stop();
}

/**
 * Replaces the host with a new one on an empty data folder. By default it then loads
 * "sqlite:zell.db" (migrating the schema), so a handle the data layer has cached stays
 * valid. With `{ load: false }` nothing is loaded: for tests of the first load itself
 * (combine with `vi.resetModules()` and a fresh `await import("@/data/database")`).
 */
export async function freshDatabase(options: { load?: boolean } = {}): Promise<SqlHost> {
  await stopSqlHost();
  const host = sqlHost();
  if (options.load ?? true) await host.invoke("plugin:sql|load", { db: DATABASE_URL });
  return host;
}
