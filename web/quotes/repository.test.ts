// The quote repository against the real SQL plugin (the test host serves it).
import { beforeEach, describe, expect, it } from "vitest";
import { addDays, deleteAllData, executeSql, selectRows, toIsoDate } from "@/data";
import { computeDocumentTotals, toDisplayLines, type LineItem } from "@/documents";
import { WORKED_LINES, countRows, failure, quoteInput, seedContact } from "@/test/fixtures";
import {
  BUSINESS_PROFILE_NOT_FOUND,
  QUOTE_ALREADY_INVOICED,
  convertQuoteToInvoice,
  createQuote,
  getNextQuoteNumber,
  getQuoteDetail,
  getQuoteForEdit,
  listQuotes,
  toQuoteDocument,
  updateQuote,
  type QuoteInput,
} from "@/quotes";

function newQuote(overrides: Partial<QuoteInput> = {}): QuoteInput {
  return quoteInput({ number: "Q-TEST", issue_date: "2020-01-15", expiry_date: "2020-02-14", ...overrides });
}

const addContact = (displayName: string) => seedContact(displayName, { city: "Durban" });

async function profile() {
  const rows = await selectRows<Record<string, unknown>>("SELECT * FROM business_profile");
  return rows[0];
}

const quoteRow = async (id: string) => (await selectRows<Record<string, unknown>>("SELECT * FROM quotes WHERE id = ?", [id]))[0];
// One host per file; each test starts from no business data and the seeded profile.
beforeEach(async () => {
  await deleteAllData();
  await executeSql(
    "INSERT OR IGNORE INTO business_profile (id, created_at, updated_at) VALUES ('business-profile-singleton', datetime('now'), datetime('now'))",
  );
  await executeSql(
    "UPDATE business_profile SET quote_prefix = 'QUO-', invoice_prefix = 'INV-', default_currency = 'ZAR', default_tax_rate = 15, payment_terms_days = 30",
  );
});

describe("getNextQuoteNumber", () => {
  it.each([
    { prefix: "QUO-", next: 7, expected: "QUO-0007" },
    { prefix: "QUO-", next: 9999, expected: "QUO-9999" },
    { prefix: "QUO-", next: 10000, expected: "QUO-10000" },
    { prefix: "", next: 12, expected: "0012" },
  ])("proposes $expected from $prefix and $next", async ({ prefix, next, expected }) => {
    await executeSql("UPDATE business_profile SET quote_prefix = ?, quote_next_number = ?, default_tax_rate = 0", [prefix, next]);
    expect(await getNextQuoteNumber()).toEqual({ number: expected, prefix, next, tax: 0, currency: "ZAR" });
  });

  it("proposes ZAR for an empty default currency", async () => {
    await executeSql("UPDATE business_profile SET default_currency = ''");
    expect((await getNextQuoteNumber()).currency).toBe("ZAR");
  });

  it("falls back to Q-0001 without a business profile", async () => {
    await executeSql("DELETE FROM business_profile");
    expect(await getNextQuoteNumber()).toEqual({ number: "Q-0001", prefix: "Q-", next: 1, tax: 15, currency: "ZAR" });
  });

  it("skips numbers already taken by hand", async () => {
    await createQuote(newQuote({ number: "QUO-0001" }), [], false);
    await createQuote(newQuote({ number: "QUO-0002" }), [], false);
    await createQuote(newQuote({ number: "QUO-0004" }), [], false);
    expect((await getNextQuoteNumber()).number).toBe("QUO-0003");
  });
});

describe("createQuote", () => {
  it("writes absent fields with their fallbacks and given empty values as given", async () => {
    const absent = { status: null, currency: undefined, exchange_rate: null, discount_percent: null, discount_label: null, notes: null, terms_and_conditions: null, reference: null };
    const id = await createQuote({ ...quoteInput({ number: "A" }), ...absent } as unknown as QuoteInput, [], false);
    expect(await quoteRow(id)).toMatchObject({
      number: "A",
      status: "draft",
      currency: "ZAR",
      exchange_rate: 1,
      discount_percent: 0,
      discount_label: "Discount",
      notes: "",
      terms_and_conditions: "",
      reference: "",
      contact_id: null,
    });
    const given = await createQuote(newQuote({ number: "B", discount_label: "", currency: "USD", status: "sent" }), [], false);
    expect(await quoteRow(given)).toMatchObject({ discount_label: "", currency: "USD", status: "sent" });
  });

  it("stores the lines in order with one timestamp and advances the counter once", async () => {
    const before = (await profile()).quote_next_number as number;
    const id = await createQuote(newQuote({ number: "typed-by-hand" }), WORKED_LINES, true);
    const quote = await quoteRow(id);
    const { items } = await getQuoteForEdit(id);
    expect(items.map((l) => [l.item_description, l.sort_order, l.is_tax_inclusive, l.created_at])).toEqual([
      ["Consulting", 0, 0, quote.created_at],
      ["Licence", 1, 1, quote.created_at],
    ]);
    expect(quote.updated_at).toBe(quote.created_at);
    expect(quote.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect((await profile()).quote_next_number).toBe(before + 1);

    await createQuote(newQuote({ number: "no-increment" }), [], false);
    expect((await profile()).quote_next_number).toBe(before + 1);
  });

  it.each([
    { why: "a number already used", number: "DUP", lines: WORKED_LINES },
    { why: "a line that fails", number: "NEW", lines: [{ ...WORKED_LINES[0], product_id: "no-such-product" }] },
  ])("writes nothing and keeps the counter on $why", async ({ number, lines }) => {
    await createQuote(newQuote({ number: "DUP" }), [], false);
    const before = await profile();
    expect(await failure(createQuote(newQuote({ number }), lines, true))).toMatch(/constraint failed/);
    expect(await countRows("quotes")).toBe(1);
    expect(await countRows("line_items")).toBe(0);
    expect((await profile()).quote_next_number).toBe(before.quote_next_number);
  });
});

describe("updateQuote", () => {
  it("replaces the fields and lines and leaves the rest alone", async () => {
    const id = await createQuote(newQuote({ number: "U-1" }), WORKED_LINES, false);
    const before = await getQuoteForEdit(id);
    await updateQuote(id, newQuote({ number: "U-2", status: "accepted", notes: "n" }), [WORKED_LINES[1], WORKED_LINES[0]]);
    const after = await getQuoteForEdit(id);
    expect(after.quote).toMatchObject({ number: "U-2", status: "accepted", notes: "n", created_at: before.quote!.created_at });
    expect(after.quote!.updated_at >= before.quote!.updated_at).toBe(true);
    expect(after.items.map((l) => [l.item_description, l.sort_order, l.created_at])).toEqual([
      ["Licence", 0, after.quote!.updated_at],
      ["Consulting", 1, after.quote!.updated_at],
    ]);
    const oldIds = new Set(before.items.map((l) => l.id));
    expect(after.items.some((l) => oldIds.has(l.id))).toBe(false);
  });

  it("keeps the quote and its old lines when the new lines fail", async () => {
    const id = await createQuote(newQuote({ number: "U-1" }), WORKED_LINES, false);
    const before = await getQuoteForEdit(id);
    const error = await failure(
      updateQuote(id, newQuote({ number: "U-2" }), [{ ...WORKED_LINES[0], product_id: "no-such-product" }]),
    );
    expect(error).toMatch(/FOREIGN KEY constraint failed/);
    expect(await getQuoteForEdit(id)).toEqual(before);
  });
});

describe("listQuotes", () => {
  it("lists the amount asked for, document discount applied", async () => {
    const customer = await addContact("Acme 50% Ltd");
    const id = await createQuote(newQuote({ number: "L-1", contact_id: customer, discount_percent: 5 }), WORKED_LINES, false);
    await createQuote(newQuote({ number: "L-2", issue_date: "2019-01-01" }), [], false);
    const { data, total } = await listQuotes({ status: "all" });
    expect(total).toBe(2);
    expect(data.map((r) => [r.number, r.display_name])).toEqual([
      ["L-1", "Acme 50% Ltd"],
      ["L-2", "—"],
    ]);
    expect(data[0].total).toBeCloseTo(305.9, 9);
    expect(data[1].total).toBe(0);
    // The same figure as the detail page.
    const detail = await getQuoteDetail(id);
    expect(computeDocumentTotals(toDisplayLines(detail.lineItems), 5).total).toBeCloseTo(data[0].total, 9);
  });

  it.each([
    { filter: { status: "all" as const }, expected: ["S-ACC", "S-DRAFT", "S-INV"] },
    { filter: { status: "draft" as const }, expected: ["S-DRAFT"] },
    { filter: { status: "all" as const, search: "s-acc" }, expected: ["S-ACC"] },
    { filter: { status: "all" as const, search: "50%" }, expected: ["S-DRAFT"] },
    { filter: { status: "all" as const, search: "' OR 1=1 --" }, expected: [] },
    { filter: { status: "all" as const, pageSize: 2, page: 2 }, expected: ["S-INV"] },
  ])("filters by $filter", async ({ filter, expected }) => {
    const acme = await addContact("Acme 50");
    await createQuote(newQuote({ number: "S-DRAFT", contact_id: acme, issue_date: "2020-03-01" }), [], false);
    await createQuote(newQuote({ number: "S-ACC", status: "accepted", issue_date: "2020-04-01" }), [], false);
    await createQuote(newQuote({ number: "S-INV", status: "invoiced", issue_date: "2020-02-01" }), [], false);
    const result = await listQuotes(filter);
    expect(result.data.map((r) => r.number)).toEqual(expected);
    if (!filter.pageSize) expect(result.total).toBe(expected.length);
    else expect(result.total).toBe(3);
  });
});

describe("getQuoteDetail and toQuoteDocument", () => {
  it("joins the customer and copies exactly the printed fields", async () => {
    const customer = await addContact("Acme");
    const id = await createQuote(newQuote({ number: "D-1", contact_id: customer, reference: "R1" }), WORKED_LINES, false);
    const detail = await getQuoteDetail(id);
    const doc = toQuoteDocument(detail.quote!);
    expect(Object.keys(doc)).toHaveLength(21);
    expect(doc).toMatchObject({ number: "D-1", reference: "R1", contact_name: "Acme", contact_city: "Durban", contact_email: "" });
    expect(detail.lineItems.map((l) => l.sort_order)).toEqual([0, 1]);
  });

  it("shows a quote without customer as — with empty contact fields", async () => {
    const id = await createQuote(newQuote({ number: "D-2" }), [], false);
    const doc = toQuoteDocument((await getQuoteDetail(id)).quote!);
    const { contact_name, ...others } = Object.fromEntries(Object.entries(doc).filter(([k]) => k.startsWith("contact_")));
    expect(contact_name).toBe("—");
    expect(Object.values(others)).toEqual(Array(9).fill(""));
  });

  it("finds nothing for an unknown id", async () => {
    expect(await getQuoteDetail("nope")).toEqual({ quote: undefined, lineItems: [] });
    expect(await getQuoteForEdit("nope")).toEqual({ quote: undefined, items: [] });
  });
});

describe("convertQuoteToInvoice", () => {
  async function convertibleQuote(overrides: Partial<QuoteInput> = {}) {
    const customer = await addContact("Acme");
    const id = await createQuote(
      newQuote({ number: "C-1", contact_id: customer, discount_percent: 5, notes: "N", reference: "REF", ...overrides }),
      WORKED_LINES,
      false,
    );
    // Gaps in the quote's own positions: the copy is renumbered from 0.
    await executeSql("UPDATE line_items SET sort_order = sort_order * 5 + 3 WHERE quote_id = ?", [id]);
    return { id, customer };
  }

  it("makes a draft invoice with the lines copied and marks the quote invoiced", async () => {
    const { id, customer } = await convertibleQuote();
    await executeSql("UPDATE business_profile SET invoice_next_number = 41, payment_terms_days = 14");
    const invoiceId = await convertQuoteToInvoice(id);

    const invoice = (await selectRows<Record<string, unknown>>("SELECT * FROM invoices WHERE id = ?", [invoiceId]))[0];
    const today = new Date();
    expect(invoice).toMatchObject({
      number: "INV-0041",
      status: "draft",
      contact_id: customer,
      discount_percent: 5,
      notes: "N",
      reference: "REF",
      converted_from_quote_id: id,
      issue_date: toIsoDate(today),
      due_date: toIsoDate(addDays(today, 14)),
    });
    const lines = await selectRows<LineItem>("SELECT * FROM line_items WHERE invoice_id = ? ORDER BY sort_order", [invoiceId]);
    expect(lines.map((l) => [l.item_description, l.sort_order, l.quantity, l.unit_price, l.unit, l.is_tax_inclusive, l.discount_percent, l.quote_id])).toEqual([
      ["Consulting", 0, 2, 100, "hrs", 0, 10, null],
      ["Licence", 1, 1, 115, "", 1, 0, null],
    ]);
    expect((await getQuoteForEdit(id)).items.map((l) => l.sort_order)).toEqual([3, 8]);
    expect((await profile()).invoice_next_number).toBe(42);

    const quote = await quoteRow(id);
    expect(quote).toMatchObject({ status: "invoiced", converted_to_invoice_id: invoiceId });
    expect(quote.converted_at).toBe(invoice.created_at);
    expect(quote.updated_at).toBe(invoice.created_at);
  });

  it("takes the next free invoice number when the counter's is taken", async () => {
    const { id } = await convertibleQuote();
    const other = await convertibleQuote({ number: "C-2" });
    await convertQuoteToInvoice(other.id); // INV-0001
    await executeSql("UPDATE business_profile SET invoice_next_number = 1");
    const invoiceId = await convertQuoteToInvoice(id);
    const [invoice] = await selectRows<{ number: string }>("SELECT number FROM invoices WHERE id = ?", [invoiceId]);
    expect(invoice.number).toBe("INV-0002");
  });

  async function snapshot() {
    return {
      invoices: await countRows("invoices"),
      lines: await countRows("line_items"),
      quotes: await selectRows("SELECT * FROM quotes ORDER BY number"),
      profile: await profile(),
    };
  }

  it("changes nothing for a quote without customer", async () => {
    const id = await createQuote(newQuote({ number: "C-0" }), WORKED_LINES, false);
    const before = await snapshot();
    expect(await failure(convertQuoteToInvoice(id))).toMatch(/NOT NULL constraint failed: invoices.contact_id/);
    expect(await snapshot()).toEqual(before);
  });

  it("refuses a second conversion of the same quote with nothing written", async () => {
    const { id } = await convertibleQuote();
    const first = await convertQuoteToInvoice(id);
    const before = await snapshot();
    expect(await failure(convertQuoteToInvoice(id))).toContain(QUOTE_ALREADY_INVOICED);
    expect(await snapshot()).toEqual(before);
    expect((await quoteRow(id)).converted_to_invoice_id).toBe(first);
  });

  it("makes only one invoice when two conversions race", async () => {
    const { id } = await convertibleQuote();
    const results = await Promise.allSettled([convertQuoteToInvoice(id), convertQuoteToInvoice(id)]);
    expect(results.filter((r) => r.status === "fulfilled")).toHaveLength(1);
    expect(await countRows("invoices")).toBe(1);
  });

  it("fails with nothing written without a business profile", async () => {
    const { id } = await convertibleQuote();
    await executeSql("DELETE FROM business_profile");
    expect(await failure(convertQuoteToInvoice(id))).toBe(BUSINESS_PROFILE_NOT_FOUND);
    expect(await countRows("invoices")).toBe(0);
    expect((await quoteRow(id)).status).toBe("draft");
  });
});
