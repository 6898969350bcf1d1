// The purchasing lists over rows written straight into the tables (nothing in the
// program writes them), against the real SQL plugin.
import { beforeAll, describe, expect, it } from "vitest";
import { deleteAllData, newUuid, type SqlValue } from "@/data";
import { SEED_TIMESTAMP, insertRow, seedContact } from "@/test/fixtures";
import { listExpenses, listPurchaseOrders } from "./repository";

const ORDER_IDS: Record<string, string> = {};

async function seedOrder(number: string, columns: Record<string, SqlValue>, lines: Record<string, SqlValue>[] = []) {
  const id = newUuid();
  ORDER_IDS[number] = id;
  await insertRow("purchase_orders", {
    id,
    number,
    status: "draft",
    issue_date: "2026-01-01",
    created_at: SEED_TIMESTAMP,
    updated_at: SEED_TIMESTAMP,
    ...columns,
  });
  for (const [position, line] of lines.entries()) {
    await insertRow("line_items", {
      id: newUuid(),
      purchase_order_id: id,
      quantity: 1,
      tax_rate: 15,
      is_tax_inclusive: 0,
      discount_percent: 0,
      sort_order: position,
      created_at: SEED_TIMESTAMP,
      ...line,
    });
  }
}

async function seedExpense(reference: string, columns: Record<string, SqlValue>) {
  await insertRow("expenses", {
    id: newUuid(),
    reference,
    date: "2026-01-01",
    amount: 100,
    tax_amount: 13.04,
    created_at: SEED_TIMESTAMP,
    updated_at: SEED_TIMESTAMP,
    ...columns,
  });
}

beforeAll(async () => {
  await deleteAllData();
  const karoo = await seedContact("Karoo Timber", { role: "supplier" });
  const cape = await seedContact("Cape Steel", { role: "supplier" });
  await seedOrder("PO-0001", { vendor_id: karoo, issue_date: "2026-03-01", discount_percent: 10, expected_delivery_date: "2026-03-15" }, [
    { unit_price: 100 },
  ]);
  await seedOrder("PO-0002", { vendor_id: cape, issue_date: "2026-02-01", status: "partiallyReceived", currency: "USD" }, [
    { quantity: 2, unit_price: 50, discount_percent: 10, is_tax_inclusive: 1 },
    { unit_price: 10, tax_rate: 0 },
  ]);
  await seedOrder("PO-0003", { issue_date: "2026-01-01", status: "sent" });
  await seedOrder("PO-1000", { vendor_id: karoo, issue_date: "2025-12-01", status: "sent" }, [{ unit_price: 20 }]);

  const categories = [
    { id: "cat-fuel", name: "Fuel", color_hex: "#FF9500" },
    { id: "cat-plain", name: "Sundries", color_hex: "" },
  ];
  for (const c of categories) await insertRow("categories", { ...c, created_at: SEED_TIMESTAMP });
  await seedExpense("FUEL-1", { date: "2026-03-02", vendor_id: karoo, category_id: "cat-fuel", status: "approved" });
  await seedExpense("RENT-7", { date: "2026-03-01", category_id: "cat-plain", notes: "office rent for March" });
  await seedExpense("MISC-2", { date: "2026-02-01", status: "reconciled", notes: "" });
});

const numbers = (rows: { number: string }[]) => rows.map((r) => r.number);

describe("listPurchaseOrders", () => {
  it.each([
    ["all", undefined, ["PO-0001", "PO-0002", "PO-0003", "PO-1000"]],
    ["sent", undefined, ["PO-0003", "PO-1000"]],
    ["partiallyReceived", undefined, ["PO-0002"]],
    ["received", undefined, []],
    ["all", "po-000", ["PO-0001", "PO-0002", "PO-0003"]],
    ["all", "karoo", ["PO-0001", "PO-1000"]],
    ["sent", "Karoo", ["PO-1000"]],
    // LIKE keeps its wildcards: "_" stands for any one character.
    ["all", "PO-1_00", ["PO-1000"]],
    ["all", "nobody", []],
  ] as const)("status %s, search %j lists %j, newest issue first", async (status, search, expected) => {
    const result = await listPurchaseOrders({ status, search });
    expect(numbers(result.data)).toEqual(expected);
    expect(result.total).toBe(expected.length);
  });

  it("totals each order after its discount, shows its vendor and currency, 0 without lines", async () => {
    const rows = (await listPurchaseOrders({ status: "all" })).data;
    const byNumber = Object.fromEntries(rows.map((r) => [r.number, r]));
    expect(byNumber["PO-0001"]).toMatchObject({ vendor_name: "Karoo Timber", expected_delivery_date: "2026-03-15", currency: "ZAR" });
    expect(byNumber["PO-0001"].total).toBeCloseTo(103.5, 9);
    expect(byNumber["PO-0002"]).toMatchObject({ vendor_name: "Cape Steel", status: "partiallyReceived", currency: "USD" });
    expect(byNumber["PO-0002"].total).toBeCloseTo(90 + 10, 9);
    expect(byNumber["PO-0003"]).toMatchObject({ id: ORDER_IDS["PO-0003"], vendor_name: null, expected_delivery_date: null, total: 0 });
  });

  it("pages with the count of every matching order", async () => {
    const second = await listPurchaseOrders({ status: "all", page: 2, pageSize: 3 });
    expect(numbers(second.data)).toEqual(["PO-1000"]);
    expect(second.total).toBe(4);
  });
});

describe("listExpenses", () => {
  it.each([
    ["all", undefined, ["FUEL-1", "RENT-7", "MISC-2"]],
    ["pending", undefined, ["RENT-7"]],
    ["reconciled", undefined, ["MISC-2"]],
    ["all", "karoo", ["FUEL-1"]],
    ["all", "rent for", ["RENT-7"]],
    ["all", "-2", ["MISC-2"]],
    ["approved", "rent", []],
  ] as const)("status %s, search %j lists %j, newest first", async (status, search, expected) => {
    const result = await listExpenses({ status, search });
    expect(result.data.map((r) => r.reference)).toEqual(expected);
    expect(result.total).toBe(expected.length);
  });

  it("joins the vendor and the category with its colour", async () => {
    const rows = (await listExpenses({ status: "all" })).data;
    expect(rows.map(({ vendor_name, category_name, category_color, amount, tax_amount }) => ({ vendor_name, category_name, category_color, amount, tax_amount }))).toEqual([
      { vendor_name: "Karoo Timber", category_name: "Fuel", category_color: "#FF9500", amount: 100, tax_amount: 13.04 },
      { vendor_name: null, category_name: "Sundries", category_color: "", amount: 100, tax_amount: 13.04 },
      { vendor_name: null, category_name: null, category_color: null, amount: 100, tax_amount: 13.04 },
    ]);
  });
});

describe("an empty book", () => {
  it("lists nothing in either list", async () => {
    await deleteAllData();
    expect(await listPurchaseOrders({ status: "all" })).toEqual({ data: [], total: 0 });
    expect(await listExpenses({ status: "all" })).toEqual({ data: [], total: 0 });
  });
});
