import { describe, expect, it } from "vitest";
import { buildInvoicesCsv, csvDefaultFileName, csvField } from "./csv";
import type { InvoiceExportRow } from "./types";

const HEADER =
  "Invoice Number,Customer,Issue Date,Due Date,Status,Subtotal Excl VAT,VAT Amount,Doc Discount %,Total Incl VAT,Amount Paid,Outstanding,PO Number,Reference";

function row(overrides: Partial<InvoiceExportRow>): InvoiceExportRow {
  return {
    number: "INV-0001",
    display_name: "Acme",
    issue_date: "2027-03-01",
    due_date: "2027-03-31",
    status: "sent",
    currency: "ZAR",
    po_number: "",
    reference: "",
    doc_discount_percent: 0,
    subtotal_excl_vat: 0,
    vat_amount: 0,
    total: 0,
    amount_paid: 0,
    outstanding: 0,
    ...overrides,
  };
}

describe("csvField", () => {
  it.each([
    [null, ""],
    [undefined, ""],
    ["plain", "plain"],
    ["Smith, Jones", '"Smith, Jones"'],
    ['12" pipe', '"12"" pipe"'],
    ["line\nfeed", '"line\nfeed"'],
    ["lone\rreturn", '"lone\rreturn"'],
    ["crlf\r\nend", '"crlf\r\nend"'],
    [42, "42"],
  ])("%j becomes %j", (value, expected) => {
    expect(csvField(value)).toBe(expected);
  });
});

describe("buildInvoicesCsv", () => {
  it("writes only the header, without a line break, when there are no invoices", () => {
    expect(buildInvoicesCsv([])).toBe(HEADER);
  });

  it("writes rows byte for byte: CR LF between lines, two decimals, quoting", () => {
    const text = buildInvoicesCsv([
      row({
        number: "INV-0002",
        display_name: "Smith, Jones",
        status: "partiallyPaid",
        po_number: "PO\n7",
        reference: 'ref "A"',
        doc_discount_percent: 5,
        subtotal_excl_vat: 266,
        vat_amount: 39.900000000000006,
        total: 305.90000000000003,
        amount_paid: 100,
        outstanding: 205.90000000000003,
      }),
      row({ display_name: "—", total: 207 * 0.95, outstanding: 1234.5, reference: "cr\ronly" }),
      row({ number: "INV-0003", total: -0.125, outstanding: 0.005 }),
    ]);
    expect(text).toBe(
      [
        HEADER,
        'INV-0002,"Smith, Jones",2027-03-01,2027-03-31,partiallyPaid,266.00,39.90,5.00,305.90,100.00,205.90,"PO\n7","ref ""A"""',
        'INV-0001,—,2027-03-01,2027-03-31,sent,0.00,0.00,0.00,196.65,0.00,1234.50,,"cr\ronly"',
        "INV-0003,Acme,2027-03-01,2027-03-31,sent,0.00,0.00,0.00,-0.13,0.00,0.01,,",
      ].join("\r\n"),
    );
    expect(text.endsWith("\r\n")).toBe(false);
  });
});

describe("csvDefaultFileName", () => {
  it.each([
    ["partiallyPaid", "invoices-partiallyPaid-2027-03-01.csv"],
    ["all", "invoices-all-2027-03-01.csv"],
  ])("%s", (status, expected) => {
    expect(csvDefaultFileName(status, new Date("2027-03-01T23:30:00.000Z"))).toBe(expected);
  });
});
