import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { freshDatabase } from "@/test/sql-host";
import { DATABASE_URL, deleteAllData, executeBatch, executeSql, getDatabase, selectRows, type SqlValue } from "./database";

const NOW = "2026-01-15T10:00:00.000Z";

async function count(table: string): Promise<number> {
  const [row] = await selectRows<{ n: number }>(`SELECT COUNT(*) AS n FROM ${table}`);
  return row.n;
}

async function counters() {
  const [row] = await selectRows(
    "SELECT invoice_next_number, quote_next_number, purchase_order_next_number FROM business_profile",
  );
  return row;
}

// One of everything deleteAllData removes, with the counters moved on.
async function seedBook(): Promise<void> {
  await executeSql("INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, ?, ?, ?)", [
    "c1", "Acme", NOW, NOW,
  ]);
  await executeSql("INSERT INTO products (id, name, created_at, updated_at) VALUES (?, ?, ?, ?)", [
    "p1", "Widget", NOW, NOW,
  ]);
  await executeSql(
    "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
    ["i1", "INV-1", "2026-01-15", "2026-02-14", "c1", NOW, NOW],
  );
  await executeSql(
    "INSERT INTO quotes (id, number, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
    ["q1", "QUO-1", "2026-01-15", "2026-02-14", "c1", NOW, NOW],
  );
  await executeSql("INSERT INTO line_items (id, invoice_id, product_id, quantity, unit_price, created_at) VALUES (?, ?, ?, ?, ?, ?)", [
    "l1", "i1", "p1", 2, 10, NOW,
  ]);
  await executeSql("INSERT INTO line_items (id, quote_id, quantity, unit_price, created_at) VALUES (?, ?, ?, ?, ?)", [
    "l2", "q1", 1, 5, NOW,
  ]);
  await executeSql("INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, ?, ?, ?)", [
    "pay1", "i1", 20, "2026-01-20", NOW,
  ]);
  await executeSql(
    "INSERT INTO purchase_orders (id, number, issue_date, vendor_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)",
    ["po1", "PO-1", "2026-01-15", "c1", NOW, NOW],
  );
  await executeSql("INSERT INTO expenses (id, date, amount, vendor_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)", [
    "e1", "2026-01-16", 99.5, "c1", NOW, NOW,
  ]);
  await executeSql(
    "UPDATE business_profile SET name = ?, invoice_next_number = 2, quote_next_number = 3, purchase_order_next_number = 4",
    ["Oskerfield Trading"],
  );
}

const BUSINESS_TABLES = [
  "payments", "line_items", "invoices", "quotes", "purchase_orders", "expenses", "contacts", "products",
];

describe("getDatabase", () => {
  it("sends one load per early call, migrates once and answers every read after the schema exists", async () => {
    await freshDatabase({ load: false });
    vi.resetModules();
    const data = await import("./database");
    const invoke = vi.spyOn(globalThis.__webshell!, "invoke");
    const reads = await Promise.all([
      data.selectRows("SELECT * FROM app_settings"),
      data.selectRows("SELECT * FROM business_profile"),
      data.selectRows("SELECT id FROM categories ORDER BY id"),
    ]);
    const loads = invoke.mock.calls.filter(([command]) => command === "plugin:sql|load");
    invoke.mockRestore();
    expect(loads).toHaveLength(3);
    expect(loads.every(([, args]) => (args as { db: string }).db === DATABASE_URL)).toBe(true);
    expect(reads[0]).toHaveLength(1);
    expect(reads[1]).toHaveLength(1);
    expect(reads[2]).toHaveLength(19);
    expect(await data.selectRows("SELECT version, description, success FROM _schema_migrations")).toEqual([
      { version: 1, description: "initial_schema", success: 1 },
    ]);
    // Later calls reuse the handle.
    const again = vi.spyOn(globalThis.__webshell!, "invoke");
    await data.selectRows("SELECT 1 AS one");
    expect(again.mock.calls.map(([command]) => command)).toEqual(["plugin:sql|select"]);
    again.mockRestore();
  });

  it("leaves the handle empty after a failed load, so the next call loads again", async () => {
    await freshDatabase({ load: false });
    vi.resetModules();
    const data = await import("./database");
    const invoke = vi.spyOn(globalThis.__webshell!, "invoke").mockRejectedValueOnce("load refused");
    await expect(data.selectRows("SELECT 1")).rejects.toBe("load refused");
    expect(await data.selectRows("SELECT 1 AS one")).toEqual([{ one: 1 }]);
    expect(invoke.mock.calls.filter(([c]) => c === "plugin:sql|load")).toHaveLength(2);
    invoke.mockRestore();
  });

  // What an interrupted first start leaves, and a load that failed and is sent again
  // (the start-up screen's "Try again"): the book opens with its schema, never empty.
  it.each([
    ["a zero-byte file opens as a new book", "", false],
    ["a load after a failed one migrates the file that is there now", "not a database, only text ".repeat(8), true],
  ])("%s", async (_, contents, failsFirst) => {
    const host = await freshDatabase({ load: false });
    mkdirSync(path.dirname(host.databaseFile), { recursive: true });
    writeFileSync(host.databaseFile, contents);
    vi.resetModules();
    const data = await import("./database");
    if (failsFirst) {
      await expect(data.selectRows("SELECT 1")).rejects.toBe(
        "while executing migrations: error returned from database: (code: 26) file is not a database" +
          ` (database file: ${host.databaseFile})`,
      );
      rmSync(host.databaseFile);
    }
    expect(await data.selectRows("SELECT COUNT(*) AS n FROM categories")).toEqual([{ n: 19 }]);
    expect(await data.selectRows("PRAGMA journal_mode")).toEqual([{ journal_mode: "wal" }]);
  });
});

describe("read indexes", () => {
  const indexNames = (data: typeof import("./database")) =>
    data.selectRows<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'read\\_%' ESCAPE '\\' ORDER BY name");

  // The book as another start left it, before this page loads it: some indexes made
  // already (a start stopped half way), or a name one of them needs taken by a table.
  const cases: Array<[string, string[], string[]]> = [
    ["a fresh book gets every one", [], []],
    [
      "a book with some already made gets only the rest",
      [
        "CREATE INDEX read_invoices_by_issue_date ON invoices(issue_date, status, number, contact_id)",
        "CREATE INDEX read_quotes_by_issue_date ON quotes(issue_date, status, number, contact_id)",
        "CREATE INDEX read_contacts_by_name ON contacts(display_name COLLATE NOCASE, is_archived, role)",
      ],
      [],
    ],
    [
      "a book where one cannot be made gets all the others",
      ["CREATE TABLE read_products_by_name (taken TEXT)"],
      ["read_products_by_name"],
    ],
  ];

  it.each(cases)("%s, one at a time, each on its own, before the first read answers", async (_, before, failing) => {
    const host = await freshDatabase();
    for (const query of before) await host.invoke("plugin:sql|execute", { db: DATABASE_URL, query, values: [] });
    vi.resetModules();
    const data = await import("./database");
    const indexes = await import("./read-indexes");
    const invoke = vi.spyOn(globalThis.__webshell!, "invoke");
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const seen: Array<ReturnType<typeof indexes.readIndexProgress>> = [];
    const unsubscribe = indexes.subscribeReadIndexProgress(() => seen.push(indexes.readIndexProgress()));
    const names = await data.selectRows<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'read\\_%' ESCAPE '\\' ORDER BY name",
    );
    unsubscribe();
    const sent = invoke.mock.calls.map(([command, args]) => [command, (args as { query?: string }).query ?? ""]);
    const warnings = warn.mock.calls.map(([text]) => text);
    invoke.mockRestore();
    warn.mockRestore();

    const madeBefore = before.filter((q) => q.startsWith("CREATE INDEX")).map((q) => q.split(" ")[2]);
    const toMake = indexes.READ_INDEXES.filter((index) => !madeBefore.includes(index.name));
    // Each missing one in a call of its own (its own transaction), none in a batch.
    expect(sent.filter(([command]) => command === "plugin:sql|execute_batch")).toEqual([]);
    expect(sent.filter(([, query]) => query.startsWith("CREATE INDEX")).map(([, query]) => query)).toEqual(
      toMake.map((index) => index.sql),
    );
    // The first read answered after the last of them.
    const lastCreate = sent.map(([, query]) => query.startsWith("CREATE INDEX")).lastIndexOf(true);
    expect(sent.findIndex(([, query]) => query.startsWith("SELECT name FROM sqlite_master"))).toBeGreaterThan(lastCreate);
    expect(names.map((row) => row.name)).toEqual(
      indexes.READ_INDEXES.map((index) => index.name).filter((name) => !failing.includes(name)).sort(),
    );
    // The start screen's counts: 0 of n up to n of n, then nothing under way.
    const total = toMake.length;
    expect(seen).toEqual([...Array.from({ length: total + 1 }, (_, done) => ({ done, total })), null]);
    expect(warnings).toEqual(failing.map((name) => `Read index ${name} not created:`));
  });

  it("a book that has them all sends no statement for them", async () => {
    const host = await freshDatabase();
    const { READ_INDEXES } = await import("./read-indexes");
    for (const index of READ_INDEXES) await host.invoke("plugin:sql|execute", { db: DATABASE_URL, query: index.sql, values: [] });
    vi.resetModules();
    const data = await import("./database");
    const invoke = vi.spyOn(globalThis.__webshell!, "invoke");
    await data.selectRows("SELECT 1");
    const commands = invoke.mock.calls.map(([command]) => command);
    invoke.mockRestore();
    expect(commands.filter((command) => command === "plugin:sql|execute" || command === "plugin:sql|execute_batch")).toEqual([]);
  });

  it("a database that refuses them still answers every read", async () => {
    await freshDatabase({ load: false });
    vi.resetModules();
    const data = await import("./database");
    const bridge = globalThis.__webshell!;
    const original = bridge.invoke;
    const invoke = vi.spyOn(bridge, "invoke").mockImplementation((command, args, body) =>
      command === "plugin:sql|execute" && String((args as { query?: string }).query).startsWith("CREATE INDEX")
        ? Promise.reject("attempt to write a readonly database")
        : original(command, args, body));
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(await data.selectRows("SELECT 1 AS one")).toEqual([{ one: 1 }]);
    expect(await indexNames(data)).toEqual([]);
    expect(warn).toHaveBeenCalled();
    invoke.mockRestore();
    warn.mockRestore();
  });
});

describe("selectRows and executeSql", () => {
  beforeEach(async () => {
    await freshDatabase();
  });

  it("sends an empty values list when no parameters are given", async () => {
    await getDatabase(); // the first open's own statements (the read indexes) are not these calls
    const invoke = vi.spyOn(globalThis.__webshell!, "invoke");
    await selectRows("SELECT 1");
    await executeSql("UPDATE app_settings SET pdf_page_size = 'A4'");
    const sent = invoke.mock.calls.filter(([command]) => command === "plugin:sql|select" || command === "plugin:sql|execute");
    expect(sent.map(([, args]) => (args as { values: unknown }).values)).toEqual([[], []]);
    invoke.mockRestore();
  });

  it("returns rows with their columns in the order of the query", async () => {
    const [row] = await selectRows("SELECT name, id, sort_order AS position FROM categories WHERE id = ?", [
      "cat-inc-02",
    ]);
    expect(Object.keys(row)).toEqual(["name", "id", "position"]);
    expect(row).toEqual({ name: "Services Revenue", id: "cat-inc-02", position: 2 });
  });

  // What each value sent by the page becomes, read back from an INTEGER and a REAL column.
  const bindings: Array<[string, SqlValue, unknown, string]> = [
    ["1 into INTEGER", 1, 1, "integer"],
    ["0 into INTEGER", 0, 0, "integer"],
    ["25 into INTEGER", 25, 25, "integer"],
    ["15.5 into INTEGER keeps the fraction", 15.5, 15.5, "real"],
    ["true into a flag", true, "true", "text"],
    ["false into a flag", false, "false", "text"],
    ["an array", [1, "a"], '[1,"a"]', "text"],
    ["an object", { a: 1 }, '{"a":1}', "text"],
  ];
  it.each(bindings)("binds %s", async (_name, value, expected, storedType) => {
    await executeSql("UPDATE app_settings SET first_day_of_week = ?", [value]);
    const [row] = await selectRows<{ v: unknown; t: string }>(
      "SELECT first_day_of_week AS v, typeof(first_day_of_week) AS t FROM app_settings",
    );
    expect(row).toEqual({ v: expected, t: storedType });
  });

  it("stores 15 in a REAL column as a number and reads 15.5 back unchanged", async () => {
    for (const rate of [15, 15.5]) {
      await executeSql("UPDATE business_profile SET default_tax_rate = ?", [rate]);
      const [row] = await selectRows("SELECT default_tax_rate AS v, typeof(default_tax_rate) AS t FROM business_profile");
      expect(row).toEqual({ v: rate, t: "real" });
    }
  });

  it.each([NaN, Infinity, -Infinity, undefined])("binds %s as NULL", async (value) => {
    const [row] = await selectRows("SELECT ? IS NULL AS is_null", [value]);
    expect(row.is_null).toBe(1);
  });

  it("rejects NaN in a NOT NULL column with the NOT NULL text", async () => {
    await expect(executeSql("UPDATE business_profile SET default_tax_rate = ?", [NaN])).rejects.toBe(
      "error returned from database: (code: 1299) NOT NULL constraint failed: business_profile.default_tax_rate",
    );
  });

  it("rejects two invoices with one number, and keeps the first", async () => {
    await seedBook();
    const insert = "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)";
    await expect(executeSql(insert, ["i2", "INV-1", "2026-01-15", "2026-02-14", "c1", NOW, NOW])).rejects.toBe(
      "error returned from database: (code: 2067) UNIQUE constraint failed: invoices.number",
    );
    expect(await count("invoices")).toBe(1);
  });
});

describe("executeBatch", () => {
  beforeEach(async () => {
    await freshDatabase();
    await seedBook();
  });

  it("commits every statement and reports (rows affected, last row id) for each", async () => {
    const results = await executeBatch([
      { sql: "UPDATE contacts SET notes = ?", params: ["vip"] },
      { sql: "INSERT INTO contacts (id, created_at, updated_at) VALUES (?, ?, ?)", params: ["c2", NOW, NOW] },
    ]);
    expect(results[0][0]).toBe(1);
    expect(results[1][0]).toBe(1);
    expect(typeof results[1][1]).toBe("number");
    expect(await count("contacts")).toBe(2);
  });

  it("rolls everything back when a statement in the middle fails", async () => {
    const failure = executeBatch([
      { sql: "UPDATE business_profile SET invoice_next_number = invoice_next_number + 1" },
      { sql: "INSERT INTO line_items (id, created_at) VALUES (?, ?)", params: ["orphan", NOW] },
      { sql: "DELETE FROM payments" },
    ]);
    await expect(failure).rejects.toMatch(
      /^error returned from database: \(code: 275\) CHECK constraint failed: \(invoice_id IS NOT NULL/,
    );
    expect((await counters()).invoice_next_number).toBe(2);
    expect(await count("payments")).toBe(1);
  });

  it("rolls back with the given message when a guarded statement changes too few rows", async () => {
    const convert = executeBatch([
      { sql: "UPDATE business_profile SET invoice_next_number = invoice_next_number + 1" },
      {
        sql: "UPDATE quotes SET status = 'invoiced' WHERE id = ? AND status != 'invoiced'",
        params: ["missing"],
        minRowsAffected: 1,
        message: "Quote is already invoiced",
      },
    ]);
    await expect(convert).rejects.toBe("Quote is already invoiced");
    expect((await counters()).invoice_next_number).toBe(2);
  });
});

describe("deleteAllData", () => {
  beforeEach(async () => {
    await freshDatabase();
    await seedBook();
  });

  it("empties the business tables, resets the counters and keeps categories, profile and settings", async () => {
    const settingsBefore = await selectRows("SELECT * FROM app_settings");
    const [profileBefore] = await selectRows("SELECT * FROM business_profile");
    await deleteAllData();
    for (const table of BUSINESS_TABLES) expect(await count(table), table).toBe(0);
    const [profileAfter] = await selectRows("SELECT * FROM business_profile");
    expect(profileAfter).toEqual({
      ...profileBefore,
      invoice_next_number: 1,
      quote_next_number: 1,
      purchase_order_next_number: 1,
    });
    expect(await count("categories")).toBe(19);
    expect(await selectRows("SELECT * FROM app_settings")).toEqual(settingsBefore);
  });

  it("deletes nothing and rejects when the third statement fails", async () => {
    // A trigger stands in for any failure of "DELETE FROM invoices".
    await executeSql(
      "CREATE TRIGGER keep_invoices BEFORE DELETE ON invoices BEGIN SELECT RAISE(ABORT, 'invoices are kept'); END",
    );
    await expect(deleteAllData()).rejects.toBe("error returned from database: (code: 1811) invoices are kept");
    expect(await count("payments")).toBe(1);
    expect(await count("line_items")).toBe(2);
    for (const table of BUSINESS_TABLES) expect(await count(table), table).toBeGreaterThan(0);
    expect(await counters()).toEqual({ invoice_next_number: 2, quote_next_number: 3, purchase_order_next_number: 4 });
  });
});
