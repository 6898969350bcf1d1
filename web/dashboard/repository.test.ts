// The dashboard's figures and recent list against the real SQL plugin, in the South
// African default time zone (two hours east of UTC), so the month starts at 22:00 UTC.
// Set before any date is made; restored for whatever the worker runs next.
const outerTimeZone = process.env.TZ;
process.env.TZ = "Africa/Johannesburg";

import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { deleteAllData, executeSql, newUuid, type SqlValue } from "@/data";
import { computeDocumentTotals } from "@/documents";
import { listInvoices } from "@/invoices";
import { SEED_TIMESTAMP, insertRow, seedContact } from "@/test/fixtures";
import { getDashboardStats, getRecentInvoices, localMonthStart } from "./repository";

// 08:00 on 1 December in Johannesburg; the UTC date is 2026-12-01 too.
const NOW = new Date("2026-12-01T06:00:00.000Z");
const LOCAL_MIDNIGHT_ON_THE_1ST = "2026-11-30T22:00:00.000Z";
const YESTERDAY = "2026-11-30";
const TODAY = "2026-12-01";

interface Line {
  quantity: number;
  unit_price: number;
  tax_rate: number;
  is_tax_inclusive: 0 | 1;
  discount_percent: number;
}
const line = (unit_price: number, more: Partial<Line> = {}): Line => ({
  quantity: 1,
  unit_price,
  tax_rate: 15,
  is_tax_inclusive: 0,
  discount_percent: 0,
  ...more,
});

let contactId = "";
let seq = 0;

/** An invoice written straight into the tables, with its lines and payments; returns its id. */
async function seedInvoice(
  columns: Record<string, SqlValue>,
  lines: Line[] = [],
  payments: number[] = [],
): Promise<string> {
  const id = newUuid();
  seq += 1;
  await insertRow("invoices", {
    id,
    number: `INV-${String(seq).padStart(4, "0")}`,
    status: "sent",
    issue_date: "2026-11-01",
    due_date: "2026-12-31",
    contact_id: contactId,
    created_at: `2026-11-01T00:00:${String(seq).padStart(2, "0")}.000Z`,
    updated_at: SEED_TIMESTAMP,
    ...columns,
  });
  for (const [position, l] of lines.entries()) {
    await insertRow("line_items", { id: newUuid(), invoice_id: id, ...l, sort_order: position, created_at: SEED_TIMESTAMP });
  }
  for (const amount of payments) {
    await insertRow("payments", { id: newUuid(), invoice_id: id, amount, date: "2026-11-15", created_at: SEED_TIMESTAMP });
  }
  return id;
}

async function seedQuote(status: string): Promise<void> {
  seq += 1;
  await insertRow("quotes", {
    id: newUuid(),
    number: `Q-${seq}`,
    status,
    issue_date: "2026-11-01",
    expiry_date: "2026-12-31",
    contact_id: contactId,
    created_at: SEED_TIMESTAMP,
    updated_at: SEED_TIMESTAMP,
  });
}

beforeAll(() => {
  vi.useFakeTimers({ toFake: ["Date"], now: NOW });
});

afterAll(() => {
  vi.useRealTimers();
  if (outerTimeZone === undefined) delete process.env.TZ;
  else process.env.TZ = outerTimeZone;
});

beforeEach(async () => {
  await deleteAllData();
  contactId = await seedContact("Acme");
});

describe("the month's start", () => {
  it("is local midnight on the 1st, kept as a full instant", () => {
    // Guards the time zone this file runs in; the figures below depend on it.
    expect(new Date().getTimezoneOffset()).toBe(-120);
    expect(localMonthStart(NOW)).toBe(LOCAL_MIDNIGHT_ON_THE_1ST);
  });
});

describe("getDashboardStats", () => {
  it("an empty book gives four zeros", async () => {
    expect(await getDashboardStats()).toEqual({ outstanding: 0, overdueCount: 0, monthRevenue: 0, pendingQuotes: 0 });
  });

  it("computes the four figures over invoices and quotes in every status", async () => {
    // Outstanding: what each unpaid, non-void invoice's document asks for, less payments.
    await seedInvoice({ status: "sent", due_date: YESTERDAY, discount_percent: 10 }, [line(100)], [20]); // 103.50 − 20
    await seedInvoice({ status: "sent", due_date: TODAY }, [line(200, { is_tax_inclusive: 1 })]); // 200
    await seedInvoice({ status: "draft", due_date: "2020-01-01" }, [line(50)]); // 57.50, never overdue
    await seedInvoice({ status: "overdue", due_date: YESTERDAY }, [line(10, { quantity: 2, discount_percent: 50 })]); // 11.50
    await seedInvoice({ status: "partiallyPaid", due_date: "2026-11-29" }, [line(100), line(100)], [30]); // 230 − 30
    await seedInvoice({ status: "sent", due_date: TODAY }); // no lines: 0
    await seedInvoice({ status: "void", due_date: YESTERDAY }, [line(1000)], [5]);
    // This month: paid invoices by their document total, payments not subtracted.
    await seedInvoice({ status: "paid", paid_at: LOCAL_MIDNIGHT_ON_THE_1ST, discount_percent: 10, due_date: YESTERDAY }, [line(100)], [103.5]);
    await seedInvoice({ status: "paid", paid_at: "2026-12-01T05:59:59.000Z" }, [line(40, { quantity: 3 })]); // 138
    await seedInvoice({ status: "paid", paid_at: "2026-11-30T21:59:59.999Z" }, [line(500)]); // the last evening of November
    await seedInvoice({ status: "paid", paid_at: null }, [line(700)]); // set to paid in the form
    for (const status of ["draft", "sent", "accepted", "declined", "expired", "invoiced"]) await seedQuote(status);

    const stats = await getDashboardStats();
    expect(stats.outstanding).toBeCloseTo(103.5 - 20 + 200 + 57.5 + 11.5 + 230 - 30, 9);
    expect(stats.overdueCount).toBe(3);
    expect(stats.monthRevenue).toBeCloseTo(103.5 + 138, 9);
    expect(stats.pendingQuotes).toBe(2);
  });

  it("counts each invoice with the total its document and the invoice list show", async () => {
    const lines = [line(333.33, { quantity: 3, discount_percent: 7.5 }), line(99.99, { tax_rate: 0 }), line(115, { is_tax_inclusive: 1 })];
    await seedInvoice({ status: "sent", discount_percent: 12.5 }, lines, [100]);
    await seedInvoice({ status: "paid", discount_percent: 12.5, paid_at: "2026-12-01T01:00:00.000Z" }, lines);

    const document = computeDocumentTotals(
      lines.map((l) => ({ ...l, is_tax_inclusive: l.is_tax_inclusive === 1 })),
      12.5,
    ).total;
    const listed = (await listInvoices({ status: "all" })).data;
    const stats = await getDashboardStats();
    expect(stats.outstanding).toBeCloseTo(document - 100, 9);
    expect(stats.outstanding).toBeCloseTo(listed.reduce((sum, row) => sum + row.outstanding, 0), 9);
    expect(stats.monthRevenue).toBeCloseTo(document, 9);
  });

  it("fails as a whole when one statement fails", async () => {
    await executeSql("ALTER TABLE quotes RENAME TO quotes_away");
    try {
      await expect(getDashboardStats()).rejects.toMatch(/no such table: quotes/);
    } finally {
      await executeSql("ALTER TABLE quotes_away RENAME TO quotes");
    }
  });
});

describe("getRecentInvoices", () => {
  it("lists the eight newest by creation, void left out, with their document totals", async () => {
    const ids: string[] = [];
    for (let n = 1; n <= 10; n++) {
      ids.push(await seedInvoice({ created_at: `2026-11-${String(n).padStart(2, "0")}T10:00:00.000Z`, discount_percent: 10 }, [line(100 * n)]));
    }
    await seedInvoice({ status: "void", created_at: "2026-11-20T10:00:00.000Z" }, [line(1)]);
    const partial = await seedInvoice({ status: "partiallyPaid", created_at: "2026-11-19T10:00:00.000Z", currency: "USD" });

    const recent = await getRecentInvoices();
    expect(recent.map((r) => r.id)).toEqual([partial, ...ids.slice(3).reverse()]);
    expect(recent[0]).toMatchObject({ status: "partiallyPaid", currency: "USD", total_amount: 0 });
    expect(recent[1]).toMatchObject({ display_name: "Acme", currency: "ZAR", due_date: "2026-12-31" });
    expect(recent[1].total_amount).toBeCloseTo(1000 * 1.15 * 0.9, 9);
  });

  it("is empty for a book without invoices but void ones", async () => {
    await seedInvoice({ status: "void" }, [line(1)]);
    expect(await getRecentInvoices()).toEqual([]);
  });
});
