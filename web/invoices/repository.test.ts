// The invoice repository against the real SQL plugin (the test host serves it).
import { beforeEach, describe, expect, it } from "vitest";
import { deleteAllData, executeSql, newUuid, selectRows } from "@/data";
import { WORKED_LINES, countRows, invoiceInput, lineInput, seedContact } from "@/test/fixtures";
import { buildInvoicesCsv } from "./csv";
import {
  EXPORT_ROWS_PER_READ,
  VOID_REFUSAL,
  createInvoice,
  getInvoiceDetail,
  getInvoiceForEdit,
  getNextInvoiceNumber,
  listInvoices,
  listInvoicesForExport,
  markInvoicePaid,
  toInvoiceDocument,
  updateInvoice,
  voidInvoice,
} from "./repository";
import type { InvoiceInput, InvoiceListParams, InvoiceStatus } from "./types";

type Row = Record<string, unknown>;

let contactId = "";
let numberSeq = 0;

function newInvoice(overrides: Partial<InvoiceInput> = {}): InvoiceInput {
  numberSeq += 1;
  return invoiceInput({ number: `T-${numberSeq}`, contact_id: contactId, ...overrides });
}

/** A customer in Durban with an e-mail address made from the name. */
const addContact = (displayName: string) =>
  seedContact(displayName, { email: `${displayName.toLowerCase().replace(/\W/g, "")}@example.com`, city: "Durban" });

const counter = async () =>
  (await selectRows<{ n: number }>("SELECT invoice_next_number as n FROM business_profile"))[0].n;
const invoiceRow = async (id: string) => (await selectRows<Row>("SELECT * FROM invoices WHERE id = ?", [id]))[0];
const linesOf = (id: string) => selectRows<Row>("SELECT * FROM line_items WHERE invoice_id = ? ORDER BY sort_order", [id]);

beforeEach(async () => {
  await deleteAllData();
  await executeSql(
    "UPDATE business_profile SET invoice_prefix = 'INV-', invoice_next_number = 1, default_currency = 'ZAR', default_tax_rate = 15, payment_terms_days = 30",
  );
  contactId = await addContact("Acme Trading");
});

describe("getNextInvoiceNumber", () => {
  it.each([
    ["INV-", 1, "INV-0001"],
    ["INV-", 42, "INV-0042"],
    ["INV-", 9999, "INV-9999"],
    ["INV-", 10000, "INV-10000"],
    ["", 7, "0007"],
  ])("prefix %j with counter %i proposes %s", async (prefix, next, expected) => {
    await executeSql("UPDATE business_profile SET invoice_prefix = ?, invoice_next_number = ?", [prefix, next]);
    const proposal = await getNextInvoiceNumber();
    expect(proposal).toMatchObject({ number: expected, prefix, next });
  });

  it("carries the profile's terms, rate and currency, 0 included, and ZAR for an empty currency", async () => {
    await executeSql("UPDATE business_profile SET payment_terms_days = 14, default_tax_rate = 0, default_currency = ''");
    expect(await getNextInvoiceNumber()).toMatchObject({ terms: 14, tax: 0, currency: "ZAR" });
  });

  it("skips numbers already taken by hand", async () => {
    await createInvoice(newInvoice({ number: "INV-0001" }), [], false);
    await createInvoice(newInvoice({ number: "INV-0002" }), [], false);
    const proposal = await getNextInvoiceNumber();
    expect(proposal.number).toBe("INV-0003");
    expect(proposal.next).toBe(1);
    // Saving the proposal now succeeds instead of failing on the UNIQUE number.
    await createInvoice(newInvoice({ number: proposal.number }), [], true);
    expect(await counter()).toBe(2);
  });
});

describe("createInvoice", () => {
  it("writes the row, the counter and all lines with one timestamp", async () => {
    const lines = [...WORKED_LINES, lineInput("Third")];
    const id = await createInvoice(newInvoice({ number: "INV-0100" }), lines, true);
    const row = await invoiceRow(id);
    expect(row).toMatchObject({ number: "INV-0100", status: "draft", contact_id: contactId, paid_at: null });
    expect(row.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(row.updated_at).toBe(row.created_at);

    const stored = await linesOf(id);
    expect(stored.map((l) => l.sort_order)).toEqual([0, 1, 2]);
    expect(stored.map((l) => l.item_description)).toEqual(["Consulting", "Licence", "Third"]);
    expect(stored.map((l) => l.is_tax_inclusive)).toEqual([0, 1, 0]);
    expect(stored.every((l) => l.created_at === row.created_at && l.quote_id === null)).toBe(true);
    expect(new Set(stored.map((l) => l.id)).size).toBe(3);

    const profile = (await selectRows<Row>("SELECT invoice_next_number, updated_at FROM business_profile"))[0];
    expect(profile).toEqual({ invoice_next_number: 2, updated_at: row.created_at });
  });

  it("applies fallbacks only to absent values", async () => {
    const absent = { status: null, currency: null, exchange_rate: null, discount_percent: null, discount_label: null, notes: null } as unknown as Partial<InvoiceInput>;
    const id = await createInvoice(newInvoice(absent), [], false);
    expect(await invoiceRow(id)).toMatchObject({ status: "draft", currency: "ZAR", exchange_rate: 1, discount_percent: 0, discount_label: "Discount", notes: "" });
    const given = await createInvoice(newInvoice({ discount_label: "", discount_percent: 0, status: "sent" }), [], false);
    expect(await invoiceRow(given)).toMatchObject({ discount_label: "", status: "sent" });
    expect(await counter()).toBe(1);
  });

  it.each([
    ["a failing line insert", () => newInvoice({ number: "INV-0001" }), [lineInput("ok"), lineInput("bad", { quantity: NaN })], /NOT NULL/],
    ["a number already used", () => newInvoice({ number: "DUP" }), WORKED_LINES, /UNIQUE/],
    ["no customer", () => newInvoice({ contact_id: null }), WORKED_LINES, /NOT NULL/],
  ])("leaves nothing behind and the counter unchanged on %s", async (_name, input, lines, error) => {
    await createInvoice(newInvoice({ number: "DUP" }), [], false);
    await expect(createInvoice(input(), lines, true)).rejects.toThrow(error);
    expect(await countRows("invoices")).toBe(1);
    expect(await countRows("line_items")).toBe(0);
    expect(await counter()).toBe(1);
  });
});

describe("updateInvoice", () => {
  it("replaces the lines and keeps paid_at and created_at", async () => {
    const id = await createInvoice(newInvoice(), WORKED_LINES, false);
    await markInvoicePaid(id);
    const before = await invoiceRow(id);
    const oldIds = (await linesOf(id)).map((l) => l.id);

    await updateInvoice(id, newInvoice({ status: "sent", reference: "R-1" }), [lineInput("B"), lineInput("A"), lineInput("C")]);
    const after = await invoiceRow(id);
    expect(after).toMatchObject({ status: "sent", reference: "R-1", paid_at: before.paid_at, created_at: before.created_at });
    expect(after.updated_at).not.toBe(before.updated_at);
    const stored = await linesOf(id);
    expect(stored.map((l) => [l.item_description, l.sort_order])).toEqual([["B", 0], ["A", 1], ["C", 2]]);
    expect(stored.some((l) => oldIds.includes(l.id))).toBe(false);
    expect(stored.every((l) => l.created_at === after.updated_at)).toBe(true);
  });

  it("loses no line when the save fails", async () => {
    const id = await createInvoice(newInvoice({ reference: "kept" }), WORKED_LINES, false);
    await expect(updateInvoice(id, newInvoice({ reference: "lost" }), [lineInput("bad", { unit_price: NaN })])).rejects.toThrow(/NOT NULL/);
    expect((await invoiceRow(id)).reference).toBe("kept");
    expect((await linesOf(id)).map((l) => l.item_description)).toEqual(["Consulting", "Licence"]);
  });
});

// A monthly statement runs to thousands of lines: the one batch of its save keeps them all.
describe("saving a long invoice", () => {
  const many = (count: number, text: string) => Array.from({ length: count }, (_, n) => lineInput(`${text} ${n}`, { quantity: n + 1 }));
  const stored = async (id: string) => (await linesOf(id)).map((l) => [l.item_description, l.quantity, l.sort_order]);
  const expected = (count: number, text: string) => Array.from({ length: count }, (_, n) => [`${text} ${n}`, n + 1, n]);

  it("keeps all 5,000 lines in order on create and on update", async () => {
    const id = await createInvoice(newInvoice(), many(5000, "Created"), true);
    expect(await stored(id)).toEqual(expected(5000, "Created"));
    await updateInvoice(id, newInvoice(), many(5000, "Updated"));
    expect(await stored(id)).toEqual(expected(5000, "Updated"));
  });
});

describe("status changes", () => {
  it("markInvoicePaid sets paid_at and updated_at to one timestamp, from any status", async () => {
    const id = await createInvoice(newInvoice({ status: "void" }), [], false);
    await markInvoicePaid(id);
    const row = await invoiceRow(id);
    expect(row.status).toBe("paid");
    expect(row.paid_at).toBe(row.updated_at);
  });

  it.each<[InvoiceStatus, boolean]>([
    ["draft", true],
    ["sent", true],
    ["overdue", true],
    ["paid", false],
    ["partiallyPaid", false],
  ])("voidInvoice of a %s invoice voids it: %s", async (status, voids) => {
    const id = await createInvoice(newInvoice({ status }), [], false);
    if (voids) {
      await voidInvoice(id);
      expect((await invoiceRow(id)).status).toBe("void");
    } else {
      await expect(voidInvoice(id)).rejects.toThrow(VOID_REFUSAL);
      expect((await invoiceRow(id)).status).toBe(status);
    }
  });

  it("voidInvoice of an unknown id changes nothing and does not fail", async () => {
    await expect(voidInvoice("no-such-id")).resolves.toBeUndefined();
  });

  it("a Mark Paid landing while voidInvoice is under way never leaves a paid invoice void", async () => {
    const id = await createInvoice(newInvoice({ status: "sent" }), [], false);
    // The payment is written as soon as the void's first statement has been answered,
    // before the void goes on: where a status read came first, the update then voided it.
    const bridge = globalThis.__webshell!;
    const invoke = bridge.invoke;
    bridge.invoke = async (command, args, body) => {
      const answer = await invoke(command, args, body);
      bridge.invoke = invoke;
      await markInvoicePaid(id);
      return answer;
    };
    try {
      await voidInvoice(id).catch(() => {});
    } finally {
      bridge.invoke = invoke;
    }
    expect((await invoiceRow(id)).status).toBe("paid");
  });
});

describe("reads", () => {
  it("detail and edit reads join the customer and order the lines", async () => {
    const id = await createInvoice(newInvoice({ number: "INV-0007", po_number: "PO-9" }), WORKED_LINES, false);
    const detail = await getInvoiceDetail(id);
    expect(detail.inv).toMatchObject({ number: "INV-0007", contact_name: "Acme Trading", contact_city: "Durban", contact_phone: "" });
    expect(detail.lineItems.map((l) => l.item_description)).toEqual(["Consulting", "Licence"]);
    const doc = toInvoiceDocument(detail.inv!);
    expect(Object.keys(doc)).toHaveLength(21);
    expect(doc).toMatchObject({ number: "INV-0007", po_number: "PO-9", contact_name: "Acme Trading" });

    const edit = await getInvoiceForEdit(id);
    expect(edit.inv).not.toHaveProperty("contact_name");
    expect(edit.items).toHaveLength(2);

    expect(await getInvoiceDetail("missing")).toEqual({ inv: undefined, lineItems: [] });
  });

  describe("list and export figures", () => {
    let paidId = "";
    let voidId = "";
    let partId = "";

    beforeEach(async () => {
      const other = await addContact("Smith, Jones");
      await createInvoice(newInvoice({ number: "INV-0012", discount_percent: 5, issue_date: "2027-03-05" }), WORKED_LINES, false);
      partId = await createInvoice(
        newInvoice({ number: "INV-0013", status: "partiallyPaid", issue_date: "2027-03-04", contact_id: other, reference: '12" pipe' }),
        [lineInput("x", { quantity: 2, unit_price: 100, discount_percent: 10 })],
        false,
      );
      await executeSql("INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, 50, '2027-03-06', ?)", [
        newUuid(),
        partId,
        "2027-03-06T00:00:00.000Z",
      ]);
      paidId = await createInvoice(newInvoice({ number: "INV-0014", issue_date: "2027-03-03" }), [lineInput("y", { unit_price: 100 })], false);
      await markInvoicePaid(paidId);
      voidId = await createInvoice(newInvoice({ number: "INV-0015", issue_date: "2027-03-02" }), [lineInput("z")], false);
      await voidInvoice(voidId);
      await createInvoice(newInvoice({ number: "INV-0016", issue_date: "2027-03-01" }), [], false);
    });

    it("applies the document discount and owes nothing once paid or void", async () => {
      const all = await listInvoices({ status: "all", page: 1, pageSize: 25 });
      expect(all.total).toBe(4);
      expect(all.data.map((r) => [r.number, Number(r.total.toFixed(2)), Number(r.outstanding.toFixed(2)), r.amount_paid])).toEqual([
        ["INV-0012", 305.9, 305.9, 0],
        ["INV-0013", 207, 157, 50],
        ["INV-0014", 115, 0, 0],
        ["INV-0016", 0, 0, 0],
      ]);
      const voided = await listInvoices({ status: "void" });
      expect(voided.data.map((r) => [r.number, r.outstanding])).toEqual([["INV-0015", 0]]);
    });

    it("pages, filters and searches", async () => {
      const page2 = await listInvoices({ status: "all", page: 2, pageSize: 3 });
      expect([page2.total, page2.data.map((r) => r.number)]).toEqual([4, ["INV-0016"]]);
      expect((await listInvoices({ status: "all", search: "inv-001" })).total).toBe(4);
      expect((await listInvoices({ status: "all", search: "smith" })).data.map((r) => r.number)).toEqual(["INV-0013"]);
      expect((await listInvoices({ status: "paid", search: "" })).data.map((r) => r.number)).toEqual(["INV-0014"]);
      // The term is bound as a value: SQL in it is only text to match.
      expect((await listInvoices({ status: "all", search: "' OR 1=1 --" })).total).toBe(0);
    });

    it("exports the discounted figures, byte for byte as CSV", async () => {
      const rows = await listInvoicesForExport({ status: "all" });
      expect(rows.map((r) => r.number)).toEqual(["INV-0012", "INV-0013", "INV-0014", "INV-0016"]);
      expect(buildInvoicesCsv(rows)).toBe(
        [
          "Invoice Number,Customer,Issue Date,Due Date,Status,Subtotal Excl VAT,VAT Amount,Doc Discount %,Total Incl VAT,Amount Paid,Outstanding,PO Number,Reference",
          "INV-0012,Acme Trading,2027-03-05,2027-03-31,draft,266.00,39.90,5.00,305.90,0.00,305.90,,",
          'INV-0013,"Smith, Jones",2027-03-04,2027-03-31,partiallyPaid,180.00,27.00,0.00,207.00,50.00,157.00,,"12"" pipe"',
          "INV-0014,Acme Trading,2027-03-03,2027-03-31,paid,100.00,15.00,0.00,115.00,0.00,0.00,,",
          "INV-0016,Acme Trading,2027-03-01,2027-03-31,draft,0.00,0.00,0.00,0.00,0.00,0.00,,",
        ].join("\r\n"),
      );
      const voided = await listInvoicesForExport({ status: "void" });
      expect(voided.map((r) => [r.number, r.outstanding])).toEqual([["INV-0015", 0]]);
    });

    // Bulk invoices over seven issue dates, so that chunk edges fall among invoices of one
    // date; every fifth is void, and each has one line of k at 15 % VAT.
    it.each<{ name: string; count: number } & Pick<InvoiceListParams, "status" | "search">>([
      { name: "exactly one chunk", count: EXPORT_ROWS_PER_READ - 4, status: "all", search: undefined },
      { name: "one more than two chunks", count: 2 * EXPORT_ROWS_PER_READ + 1 + 4, status: "all", search: undefined },
      { name: "a status tab over three chunks", count: 12 * EXPORT_ROWS_PER_READ, status: "sent", search: undefined },
      { name: "a search over two chunks", count: 2 * EXPORT_ROWS_PER_READ + 500, status: "all", search: "B-0" },
    ])("exports each invoice once, newest first, in chunks: $name", async ({ count, status, search }) => {
      const many = `WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) `;
      await executeSql(
        many +
          "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) " +
          "SELECT 'bulk-' || k, printf('B-%05d', k), CASE k % 5 WHEN 0 THEN 'void' WHEN 1 THEN 'sent' ELSE 'draft' END, " +
          "date('2026-01-01', '+' || (k % 7) || ' days'), '2026-02-01', ?, ?, ? FROM n",
        [count, contactId, "2026-01-01T00:00:00.000Z", "2026-01-01T00:00:00.000Z"],
      );
      await executeSql(
        many +
          "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) " +
          "SELECT 'bulk-line-' || k, 'bulk-' || k, 'x', 1, k, 15, 0, ? FROM n",
        [count, "2026-01-01T00:00:00.000Z"],
      );
      const filter = status === "all" ? "status != 'void'" : "status = 'sent'";
      const expected = await selectRows<{ number: string; k: number }>(
        `SELECT number, CAST(substr(number, 3) AS INTEGER) AS k FROM invoices ` +
          `WHERE number LIKE 'B-%' AND ${filter} AND number LIKE ? ORDER BY issue_date DESC, number DESC`,
        [`%${search ?? ""}%`],
      );

      const rows = (await listInvoicesForExport({ status, search })).filter((r) => r.number.startsWith("B-"));
      expect(rows.map((r) => r.number)).toEqual(expected.map((r) => r.number));
      rows.forEach((row, index) => expect(row.total).toBeCloseTo(expected[index].k * 1.15, 6));
    });

    it("computes 207 × 0.95 in the list and the export to the cent", async () => {
      const id = await createInvoice(
        newInvoice({ number: "INV-0099", discount_percent: 5, issue_date: "2030-01-01" }),
        [lineInput("x", { quantity: 2, unit_price: 100, discount_percent: 10 })],
        false,
      );
      const listed = (await listInvoices({ status: "all", search: "INV-0099" })).data[0];
      const exported = (await listInvoicesForExport({ status: "all", search: "INV-0099" }))[0];
      expect(listed.id).toBe(id);
      expect(listed.total.toFixed(2)).toBe("196.65");
      expect(exported.total.toFixed(2)).toBe("196.65");
    });
  });
});

describe("the CSV row reconciles", () => {
  // [line: quantity × unit price, payments]: payments whose binary value lies a hair below
  // the half cent their decimal ends in, and plain ones.
  it.each<[number, number, number[], string[]]>([
    [1, 10, [1.005], ["10.00", "1.01", "8.99"]],
    [1, 10, [2.675], ["10.00", "2.68", "7.32"]],
    [1, 10, [0.125, 0.125], ["10.00", "0.25", "9.75"]],
    [3, 33.33, [8.345], ["99.99", "8.35", "91.64"]],
    [1.5, 99.95, [149.925], ["149.93", "149.93", "0.00"]],
    [1, 100, [50], ["100.00", "50.00", "50.00"]],
  ])("%d × %d paid %j: Total less Amount Paid is Outstanding", async (quantity, unitPrice, payments, [total, paid, outstanding]) => {
    const id = await createInvoice(
      newInvoice({ status: "partiallyPaid" }),
      [lineInput("x", { quantity, unit_price: unitPrice, tax_rate: 0 })],
      false,
    );
    for (const amount of payments) {
      await executeSql("INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, ?, '2027-03-06', ?)", [
        newUuid(),
        id,
        amount,
        "2027-03-06T00:00:00.000Z",
      ]);
    }
    const [, line] = buildInvoicesCsv(await listInvoicesForExport({ status: "all" })).split("\r\n");
    const fields = line.split(",");
    expect([fields[8], fields[9], fields[10]]).toEqual([total, paid, outstanding]);
    const cents = (text: string) => Math.round(Number(text) * 100);
    expect(cents(fields[8]) - cents(fields[9])).toBe(cents(fields[10]));
  });
});
