// The printed invoice and quote, rendered in Node to bytes and read back with poppler:
// page size and count, the standard fonts, and the text of every page.
import { afterEach, describe, expect, it } from "vitest";
import { getBusinessProfile, getNumberSeparators, setNumberSeparators } from "@/data";
import { createInvoice, getInvoiceDetail, toInvoiceDocument } from "@/invoices";
import { createQuote, getQuoteDetail, toQuoteDocument } from "@/quotes";
import { invoiceInput, quoteInput, resetWithAcme } from "@/test/fixtures";
import { formatDocumentDate } from "./print-values";
import { FIGURE_CASES, amount, expectedFigures, type Figures } from "@/test/figure-cases";
import { InvoicePdfDocument } from "./invoice-pdf-document";
import {
  business,
  countPixelsNear,
  invoiceData,
  manyLines,
  quoteData,
  readPdf,
  squeeze,
  storedLine,
  SUPPLIER_CASES,
  WORKED_ITEMS,
  type PopplerReading,
} from "@/test/pdf-test-kit";
import { QuotePdfDocument } from "./quote-pdf-document";

const invoicePdf = (overrides: Parameters<typeof invoiceData>[0] = {}, items = WORKED_ITEMS, biz = business(), pageSize?: string, accent?: string) =>
  readPdf(<InvoicePdfDocument invoice={invoiceData(overrides)} items={items} business={biz} pageSize={pageSize} accentColor={accent} />);
const quotePdf = (overrides: Parameters<typeof quoteData>[0] = {}, items = WORKED_ITEMS, biz = business()) =>
  readPdf(<QuotePdfDocument quote={quoteData(overrides)} items={items} business={biz} />);

/** The text of a page as lines. */
const lines = (text: string) => text.split("\n").map((line) => line.trim()).filter(Boolean);

describe("the file", () => {
  it.each([
    ["A4", "595.28 x 841.89 pts (A4)"],
    ["LETTER", "612 x 792 pts (letter)"],
    // A size the renderer does not know would make every download fail.
    ["A5", "595.28 x 841.89 pts (A4)"],
    ["", "595.28 x 841.89 pts (A4)"],
  ])("page size %j prints as %s, one page, no title or author", async (size, expected) => {
    const pdf = await invoicePdf({}, WORKED_ITEMS, business(), size);
    expect(pdf.info["Page size"]).toBe(expected);
    expect(pdf.pages).toBe(1);
    expect(pdf.info.Title).toBeUndefined();
    expect(pdf.info.Author).toBeUndefined();
  });

  it.each([
    ["invoice", () => invoicePdf({ paid_at: "2025-03-06", notes: "n" }, WORKED_ITEMS, business({ bank_name: "FNB" }))],
    ["quote", () => quotePdf({ accepted_at: "2025-03-06" })],
  ])("the %s uses exactly Helvetica and Helvetica-Bold, Type 1, WinAnsi, not embedded", async (_kind, make) => {
    const pdf = await make();
    const fonts = pdf.fonts.map(([name, type, one, encoding, emb, sub, uni]) => [name, `${type} ${one}`, encoding, emb, sub, uni]);
    expect(fonts.sort()).toEqual([
      ["Helvetica", "Type 1", "WinAnsi", "no", "no", "no"],
      ["Helvetica-Bold", "Type 1", "WinAnsi", "no", "no", "no"],
    ]);
  });

  it.each([
    ["#007AFF", [0, 122, 255]],
    ["#07f", [0, 119, 255]],
    ["blue-ish", [212, 160, 23]],
    ["#12", [212, 160, 23]],
  ] as const)("the accent %s draws the number and the rule in %j", async (accent, rgb) => {
    const pdf = await invoicePdf({}, WORKED_ITEMS, business(), "A4", accent);
    expect(countPixelsNear(pdf.file, rgb)).toBeGreaterThan(100);
  });
});

/** pdffonts' rows as [name, type, encoding, embedded, subset, unicode]. */
const fontRows = (pdf: PopplerReading) =>
  pdf.fonts.map((row) => {
    // The type is two words ("Type 1", "CID TrueType").
    const [name, type1, type2, encoding, emb, sub, uni] = row;
    return [name, `${type1} ${type2}`, encoding, emb, sub, uni];
  });

const STANDARD_FACES = [
  ["Helvetica", "Type 1", "WinAnsi", "no", "no", "no"],
  ["Helvetica-Bold", "Type 1", "WinAnsi", "no", "no", "no"],
];

/** The embedded faces' names without their subset tags; every one a subset with its Unicode map. */
function embeddedFaces(pdf: PopplerReading): string[] {
  const rows = fontRows(pdf);
  for (const [name, type, encoding, emb, sub, uni] of rows) {
    expect(name).toMatch(/^[A-Z]{6}\+/);
    expect([type, encoding, emb, sub, uni]).toEqual(["CID TrueType", "Identity-H", "yes", "yes", "yes"]);
  }
  return rows.map(([name]) => name.slice(7)).sort();
}

describe("the faces", () => {
  // Each text as the business name (bold, header and footer), the customer (bold), a line
  // and the notes.
  it.each([
    ["Polish", "Pierogi z Łodzi (ł, ś, ż)", ["LiberationSans", "LiberationSans-Bold"]],
    ["Cyrillic", "Ольга", ["LiberationSans", "LiberationSans-Bold"]],
    ["Greek", "Ξενοδοχείο Αθήνα", ["LiberationSans", "LiberationSans-Bold"]],
    // ✓ is not in Liberation Sans: DejaVu Sans prints it.
    ["symbols", "≥ → ✓", ["DejaVuSans", "DejaVuSans-Bold", "LiberationSans", "LiberationSans-Bold"]],
    ["WinAnsi only", "Café Crème — 5 × 10 € “Ÿ” ½ …", null],
    // WenQuanYi Micro Hei has one weight, which the bold texts take too.
    ["Japanese", "山田商事株式会社", ["LiberationSans", "LiberationSans-Bold", "WenQuanYiMicroHei"]],
    ["Chinese", "北京贸易有限公司", ["LiberationSans", "LiberationSans-Bold", "WenQuanYiMicroHei"]],
    ["Korean", "대한상사", ["LiberationSans", "LiberationSans-Bold", "WenQuanYiMicroHei"]],
    // Signs only the CJK face has bring it in without a CJK letter beside them.
    ["CJK signs", "Sato ㈱ 45 ㎡ 12 ㎏", ["LiberationSans", "LiberationSans-Bold", "WenQuanYiMicroHei"]],
    // 𝖠 is only in the regular DejaVu face, 𝗕 only in the bold one: each prints in the
    // weight that has it, in bold texts and regular ones alike.
    ["letters of one weight", "𝖠 and 𝗕", ["DejaVuSans", "DejaVuSans-Bold", "LiberationSans", "LiberationSans-Bold"]],
  ] as const)("%s text prints as stored, %s", async (_name, text, faces) => {
    const biz = business({ name: text });
    for (const pdf of [
      await invoicePdf({ contact_name: text, notes: text }, [storedLine(text, 1, 10), ...WORKED_ITEMS], biz),
      await quotePdf({ contact_name: text, notes: text }, [storedLine(text, 1, 10), ...WORKED_ITEMS], biz),
    ]) {
      const text0 = lines(pdf.text[0]);
      expect(text0[0]).toBe(text);
      expect(text0.filter((line) => line === text)).toHaveLength(3);
      expect(text0).toContain(`${text} 1 R 10.00 15% — R 10.00`);
      expect(text0.some((line) => line.startsWith(`${text} `) && line.endsWith(" Page 1 of 1"))).toBe(true);
      if (faces === null) expect(fontRows(pdf).sort()).toEqual(STANDARD_FACES);
      else expect(embeddedFaces(pdf)).toEqual(faces);
    }
  });

  // The choice is the document's: one text outside WinAnsi anywhere and all of it embeds.
  describe("one text outside WinAnsi, wherever it prints", () => {
    const separators = getNumberSeparators();
    afterEach(() => setNumberSeparators(separators));

    it.each([
      ["the business's city", () => invoicePdf({}, WORKED_ITEMS, business({ city: "Łódź" })), "Łódź"],
      ["the bank in the footer", () => invoicePdf({}, WORKED_ITEMS, business({ bank_name: "Bank Śląski" })), "Bank Bank Śląski"],
      ["the business's terms", () => quotePdf({}, WORKED_ITEMS, business({ terms_and_conditions: "Payment ≥ 30 days" })), "Payment ≥ 30 days"],
      ["the quote's reference", () => quotePdf({ reference: "№ 12" }), "Ref: № 12"],
      // A thousand separator is whatever the settings hold; poppler reads every space back
      // as " ", but the standard faces would have printed this one as U+00A0.
      [
        "a thousand separator",
        () => {
          setNumberSeparators({ thousandSeparator: "\u202F" });
          return invoicePdf({}, [storedLine("Install", 1, 2000, { r: 0 })]);
        },
        "Install 1 R 2 000.00 — — R 2 000.00",
      ],
    ])("%s", async (_where, make, expected) => {
      const pdf = await make();
      expect(lines(pdf.text[0])).toContain(expected);
      expect(embeddedFaces(pdf)).toEqual(expect.arrayContaining(["LiberationSans", "LiberationSans-Bold"]));
    });
  });
});

describe.each([
  ["invoice", (vat: boolean) => (vat ? "TAXINVOICE" : "INVOICE"), (biz: ReturnType<typeof business>) => invoicePdf({}, WORKED_ITEMS, biz)],
  ["quote", () => "QUOTE", (biz: ReturnType<typeof business>) => quotePdf({}, WORKED_ITEMS, biz)],
])("the %s's header", (_kind, label, make) => {
  it.each(SUPPLIER_CASES)("with $name", async ({ fields, header }) => {
    const text = lines((await make(business(fields))).text[0]);
    expect(text.slice(0, text.findIndex((line) => squeeze(line) === label(!!fields.tax_number)))).toEqual(header);
  });
});

describe("line breaks", () => {
  const long =
    "Quarterly consultation services regarding extraordinary circumstances of the implementation architecture, well-known and re-examined";
  const overWide = "Supercalifragilisticexpialidociousnessabcdefghijklmnop";

  it.each([
    ["a line description", overWide, (word: string) => invoicePdf({}, [storedLine(`${long} ${word}`, 1, 10), ...WORKED_ITEMS])],
    // The notes run the page's width: a word three times as long is wider.
    ["the notes", overWide.repeat(3), (word: string) => quotePdf({ notes: `${long} ${long} ${word}` })],
  ])("wrap %s only at spaces and typed hyphens, and break an over-wide word without a hyphen", async (_where, word, make) => {
    const text = lines((await make(word)).text[0]);
    // The only hyphens at a line's end are typed ones.
    for (const line of text.filter((l) => l.endsWith("-"))) expect(line).toMatch(/(well|re)-$/);
    const words = text.join(" ").split(/\s+/);
    for (const whole of ["consultation", "extraordinary", "circumstances", "implementation", "architecture,"]) expect(words).toContain(whole);
    // The over-wide word is on no one line, but its lines read it as typed.
    expect(text.some((line) => line.includes(word))).toBe(false);
    expect(text.join("")).toContain(word);
  });
});

describe("the heading", () => {
  it.each([
    ["a VAT vendor's invoice", () => invoicePdf({}, WORKED_ITEMS, business({ tax_number: "4123456789" })), "TAXINVOICE#INV-0001"],
    ["an invoice of a business without a VAT number", () => invoicePdf({}, WORKED_ITEMS, business({ tax_number: "" })), "INVOICE#INV-0001"],
    ["a VAT vendor's quote", () => quotePdf({}, WORKED_ITEMS, business({ tax_number: "4123456789" })), "QUOTE#QUO-0001"],
  ])("of %s", async (_name, make, heading) => {
    const page = squeeze((await make()).text[0]);
    expect(page).toContain(heading);
    if (heading === "INVOICE#INV-0001") expect(page).not.toContain("TAXINVOICE");
  });
});

describe("the invoice", () => {
  it("prints the worked example's lines and totals with the discount", async () => {
    const [page] = (await invoicePdf({ discount_percent: 5 })).text;
    const text = lines(page);
    expect(text).toEqual(
      expect.arrayContaining([
        // The line amounts are the nets, which add up to the Subtotal.
        "Consulting 2 R 100.00 15% 10% R 180.00",
        "Licence 1 R 115.00 15% — R 100.00",
        "Subtotal R 280.00",
        "Less: Discount (5%) -R 14.00",
        "Taxable Amount R 266.00",
        "VAT (15%) R 39.90",
        "Total Due R 305.90",
      ]),
    );
    expect(squeeze(page)).toContain("INVOICE#INV-0001");
    expect(squeeze(page)).toContain("DESCRIPTIONQTYRATETAXDISCAMOUNT");
    expect(squeeze(page)).toContain("BILLEDTO");
  });

  it("without a discount shows neither the discount nor the taxable amount; without lines, zeros and VAT", async () => {
    const plain = (await invoicePdf({ discount_percent: 0 })).text[0];
    expect(plain).not.toContain("Discount");
    expect(plain).not.toContain("Taxable Amount");
    const empty = lines((await invoicePdf({ discount_percent: 5 }, [])).text[0]);
    expect(empty).toEqual(expect.arrayContaining(["Subtotal R 0.00", "VAT R 0.00", "Total Due R 0.00"]));
  });

  it.each([
    ["15 % and 0 %", [15, 0], "VAT (15%)"],
    ["15 % and 5 %", [15, 5], "VAT"],
    ["only 0 %", [0, 0], "VAT"],
    ["7.5 % twice", [7.5, 7.5], "VAT (7.5%)"],
  ])("lines at %s give the label %s", async (_name, rates, label) => {
    const items = rates.map((r, index) => storedLine(`L${index}`, 1, 100, { r, index }));
    const text = lines((await invoicePdf({}, items)).text[0]);
    expect(text.some((line) => line.startsWith(`${label} R `))).toBe(true);
  });

  it("prints a quantity of 1.5 as 1.5 and tax and discount of 0 as dashes", async () => {
    const text = lines((await invoicePdf({}, [storedLine("Half", 1.5, 10, { r: 0 })])).text[0]);
    expect(text).toContain("Half 1.5 R 10.00 — — R 15.00");
  });

  it.each([
    ["paid", "Paid"],
    ["sent", "Sent"],
    ["draft", "Draft"],
    ["void", "Void"],
    ["overdue", "Overdue"],
    ["partiallyPaid", "Partially Paid"],
    ["archived", "Draft"],
  ])("the status %s prints the pill %s", async (status, label) => {
    const text = lines((await invoicePdf({ status })).text[0]);
    expect(text).toContain(label);
  });

  it.each([
    ["no banking field", {}, null],
    ["only branch code and account type", { bank_branch_code: "250655", bank_account_type: "Cheque" }, null],
    ["a bank name only", { bank_name: "FNB" }, "Bank FNB"],
    [
      "all four",
      { bank_name: "FNB", bank_account_number: "62000000001", bank_branch_code: "250655", bank_account_type: "Cheque" },
      "Bank FNB Account No. 62000000001 Branch Code 250655 Account Type Cheque",
    ],
    ["an account number only", { bank_account_number: "62000000001" }, "Account No. 62000000001"],
  ])("banking with %s", async (_name, fields, expected) => {
    const page = (await invoicePdf({}, WORKED_ITEMS, business(fields))).text[0];
    if (expected === null) {
      expect(squeeze(page)).not.toContain("BANKINGDETAILS");
    } else {
      expect(squeeze(page)).toContain("BANKINGDETAILS");
      expect(lines(page)).toContain(expected);
    }
  });

  it("an empty business name prints My Business in the header and nothing in the footer", async () => {
    const text = lines((await invoicePdf({}, WORKED_ITEMS, business({ name: "", website: "", phone: "" }))).text[0]);
    expect(text[0]).toBe("My Business");
    expect(text).toContain("INV-0001 Page 1 of 1");
  });

  it.each([
    ["website and phone", { website: "karoo.example", phone: "021" }, "karoo.example · 021"],
    ["a phone alone", { website: "", phone: "021" }, "021"],
  ])("the sub-line with %s", async (_name, fields, expected) => {
    expect(lines((await invoicePdf({}, WORKED_ITEMS, business(fields))).text[0])[1]).toBe(expected);
  });

  it("prints Paid and PO lines, the VAT number, and the invoice's terms over the business's", async () => {
    const page = (await invoicePdf(
      { paid_at: "2025-03-06", po_number: "PO-77", contact_vat_number: "4123", terms_and_conditions: "Own terms", notes: "Thank you" },
      WORKED_ITEMS,
      business({ terms_and_conditions: "Business terms" }),
    )).text[0];
    expect(lines(page)).toEqual(expect.arrayContaining(["Paid: 06 Mar 2025", "PO: PO-77", "VAT: 4123", "Own terms", "Thank you"]));
    expect(page).not.toContain("Business terms");
    const fallback = (await invoicePdf({}, WORKED_ITEMS, business({ terms_and_conditions: "Business terms" }))).text[0];
    expect(lines(fallback)).toContain("Business terms");
    const none = (await invoicePdf()).text[0];
    expect(squeeze(none)).not.toContain("TERMS&CONDITIONS");
    expect(none).not.toContain("PO:");
    expect(none).not.toContain("Paid:");
  });

  it("a 40-line invoice flows over pages, each with the business, the number and Page k of N", async () => {
    const pdf = await invoicePdf({ discount_percent: 5 }, manyLines(40), business({ bank_name: "FNB" }));
    expect(pdf.pages).toBeGreaterThanOrEqual(3);
    pdf.text.forEach((page, index) => {
      expect(lines(page)).toContain(`Karoo Works INV-0001 Page ${index + 1} of ${pdf.pages}`);
      expect(squeeze(page)).toContain("BANKINGDETAILS");
    });
    const all = pdf.text.join("\n");
    for (let n = 1; n <= 40; n++) expect(all).toContain(`Item ${n} 1 R `);
    expect(lines(pdf.text[pdf.pages - 1])).toEqual(expect.arrayContaining([expect.stringMatching(/^Total Due R /)]));
  });
});

describe("the quote", () => {
  it("prints Prepared For, Valid Until, Ref and the grand total as Total", async () => {
    const page = (await quotePdf({ discount_percent: 5, reference: "RFQ-3" })).text[0];
    const text = lines(page);
    expect(squeeze(page)).toContain("QUOTE#QUO-0001");
    expect(squeeze(page)).toContain("PREPAREDFOR");
    expect(text).toEqual(
      expect.arrayContaining([
        "Issued: 05 Mar 2025",
        "Valid Until: 04 Apr 2025",
        "Ref: RFQ-3",
        "Less: Discount (5%) -R 14.00",
        "Taxable Amount R 266.00",
        "Total R 305.90",
        "Karoo Works QUO-0001 Page 1 of 1",
      ]),
    );
    expect(page).not.toContain("Total Due");
  });

  it("a quote without customer prints a dash for the name, and no banking even when the business has it", async () => {
    const page = (await quotePdf({ contact_name: "—", contact_address_line1: "", contact_city: "", contact_province: "" }, WORKED_ITEMS, business({ bank_name: "FNB" }))).text[0];
    const text = lines(page);
    expect(text[text.findIndex((line) => squeeze(line) === "PREPAREDFOR") + 1]).toBe("—");
    expect(squeeze(page)).not.toContain("BANKINGDETAILS");
  });

  it.each([
    ["accepted", { accepted_at: "2025-03-07" }, "Accepted 07 Mar 2025"],
    ["declined", { declined_at: "2025-03-08" }, "Declined 08 Mar 2025"],
    ["both: accepted wins", { accepted_at: "2025-03-07", declined_at: "2025-03-08" }, "Accepted 07 Mar 2025"],
    ["neither", {}, null],
  ])("the decision line when %s stands beside the pill", async (_name, fields, expected) => {
    const text = lines((await quotePdf({ status: "sent", ...fields })).text[0]);
    expect(text).toContain(expected ? `Sent ${expected}` : "Sent");
    expect(text.filter((line) => /(Accepted|Declined) \d/.test(line))).toHaveLength(expected ? 1 : 0);
  });

  it.each([
    ["draft", "Draft"],
    ["sent", "Sent"],
    ["accepted", "Accepted"],
    ["declined", "Declined"],
    ["expired", "Expired"],
    ["invoiced", "Invoiced"],
    ["unknown", "Draft"],
  ])("the status %s prints the pill %s", async (status, label) => {
    expect(lines((await quotePdf({ status: status as never })).text[0])).toContain(label);
  });

  it("a long quote repeats its one-row footer on every page", async () => {
    const pdf = await quotePdf({}, manyLines(40));
    expect(pdf.pages).toBeGreaterThanOrEqual(2);
    pdf.text.forEach((page, index) => expect(lines(page)).toContain(`Karoo Works QUO-0001 Page ${index + 1} of ${pdf.pages}`));
  });
});

describe("dates west of UTC", () => {
  const zone = process.env.TZ;
  afterEach(() => {
    if (zone === undefined) delete process.env.TZ;
    else process.env.TZ = zone;
  });

  it.each([
    ["", "—"],
    [null, "—"],
    ["2025-03-05", "05 Mar 2025"],
    ["2025-01-01", "01 Jan 2025"],
    // 01:00 UTC is still the evening before in São Paulo.
    ["2025-03-05T01:00:00.000Z", "04 Mar 2025"],
    ["2025-03-05T23:30:00.000Z", "05 Mar 2025"],
    ["2025-03-05 10:00:00", "05 Mar 2025"],
    ["not a date", "not a date"],
    // Not calendar dates: printed as stored, never rolled into another date.
    ["2025-13-01", "2025-13-01"],
    ["2025-02-30", "2025-02-30"],
    ["2025-00-10", "2025-00-10"],
    ["2025-04-31T10:00:00.000Z", "2025-04-31T10:00:00.000Z"],
    ["2023-02-29 10:00:00", "2023-02-29 10:00:00"],
    ["2024-02-29", "29 Feb 2024"],
    ["2000-02-29", "29 Feb 2000"],
    ["1900-02-29", "1900-02-29"],
  ])("%j prints as %s in America/Sao_Paulo", (value, expected) => {
    process.env.TZ = "America/Sao_Paulo";
    expect(formatDocumentDate(value)).toBe(expected);
  });

  it("the invoice's issue and due dates print as stored calendar dates", async () => {
    process.env.TZ = "America/Los_Angeles";
    const text = lines((await invoicePdf({ issue_date: "2025-03-01", due_date: "2025-03-31" })).text[0]);
    expect(text).toEqual(expect.arrayContaining(["Issued: 01 Mar 2025", "Due: 31 Mar 2025"]));
  });
});

/** The totals rows of a PDF page as amount digits: "Label R 1,234.56" lines. */
function pdfFigures(text: string, grandLabel: string): Figures {
  const rows = lines(text);
  const value = (pattern: RegExp) => {
    const row = rows.find((line) => pattern.test(line));
    return row === undefined ? undefined : amount(row.replace(pattern, ""));
  };
  const figures: Figures = {
    subtotal: value(/^Subtotal /),
    discount: value(/^Less: Discount \([\d.]+%\) /),
    taxable: value(/^Taxable Amount /),
    vat: value(/^VAT( \([\d.]+%\))? /),
    total: value(new RegExp(`^${grandLabel} `)),
  };
  return Object.fromEntries(Object.entries(figures).filter(([, v]) => v !== undefined));
}

describe.each(FIGURE_CASES)("the figures of $name", ({ discount, lines: inputs }) => {
  // The same documents as the detail, list, CSV and preview table, stored and read back.
  it("print in the invoice and quote PDFs as the totals rule gives them", async () => {
    const contactId = await resetWithAcme();
    const invoiceId = await createInvoice(invoiceInput({ contact_id: contactId, discount_percent: discount }), inputs, false);
    const quoteId = await createQuote(quoteInput({ contact_id: contactId, discount_percent: discount }), inputs, false);
    const invoice = await getInvoiceDetail(invoiceId);
    const quote = await getQuoteDetail(quoteId);
    const biz = (await getBusinessProfile())!;
    const expected = expectedFigures(invoice.lineItems, discount);
    // Without an amount off the PDF has no discount and taxable rows.
    const shown = Number(expected.discount) > 0 ? expected : { subtotal: expected.subtotal, vat: expected.vat, total: expected.total };

    // The totals print under the table, on its last page.
    const invoicePage = (await readPdf(<InvoicePdfDocument invoice={toInvoiceDocument(invoice.inv!)} items={invoice.lineItems} business={biz} />)).text.at(-1)!;
    expect(pdfFigures(invoicePage, "Total Due")).toEqual(shown);
    const quotePage = (await readPdf(<QuotePdfDocument quote={toQuoteDocument(quote.quote!)} items={quote.lineItems} business={biz} />)).text.at(-1)!;
    expect(pdfFigures(quotePage, "Total")).toEqual(shown);
  });
});
