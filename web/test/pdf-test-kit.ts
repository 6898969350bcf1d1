// Test helpers for the printed documents: fixtures, a render to bytes in Node, and
// poppler's reading of the file (page size and count, fonts, text per page).
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { ReactElement } from "react";
import { renderToBuffer } from "@react-pdf/renderer";
import type { BusinessProfile } from "@/data";
import type { InvoiceDocumentData } from "@/invoices";
import type { QuoteDocumentData } from "@/quotes";
import type { LineItem } from "@/documents";

export function business(overrides: Partial<BusinessProfile> = {}): BusinessProfile {
  return {
    id: "business-profile-singleton",
    name: "Karoo Works",
    legal_name: "",
    registration_number: "",
    tax_number: "",
    phone: "021 555 0100",
    email: "",
    website: "karoo.example",
    address_line1: "",
    address_line2: "",
    city: "",
    province: "",
    postal_code: "",
    country: "South Africa",
    logo_path: null,
    default_currency: "ZAR",
    default_tax_rate: 15,
    payment_terms_days: 30,
    invoice_prefix: "INV-",
    invoice_next_number: 1,
    quote_prefix: "QUO-",
    quote_next_number: 1,
    purchase_order_prefix: "PO-",
    purchase_order_next_number: 1,
    bank_name: "",
    bank_account_number: "",
    bank_branch_code: "",
    bank_account_type: "",
    invoice_footer_notes: "",
    terms_and_conditions: "",
    created_at: "2020-01-01 00:00:00",
    updated_at: "2020-01-01 00:00:00",
    ...overrides,
  };
}

const CONTACT = {
  contact_name: "Acme Trading",
  contact_email: "",
  contact_phone: "",
  contact_address_line1: "1 Long Street",
  contact_address_line2: "",
  contact_city: "Cape Town",
  contact_province: "Western Cape",
  contact_postal_code: "",
  contact_country: "",
  contact_vat_number: "",
};

export function invoiceData(overrides: Partial<InvoiceDocumentData> = {}): InvoiceDocumentData {
  return {
    ...CONTACT,
    number: "INV-0001",
    status: "sent",
    issue_date: "2025-03-05",
    due_date: "2025-04-04",
    paid_at: null,
    currency: "ZAR",
    discount_percent: 0,
    notes: "",
    terms_and_conditions: "",
    po_number: "",
    reference: "",
    ...overrides,
  };
}

export function quoteData(overrides: Partial<QuoteDocumentData> = {}): QuoteDocumentData {
  return {
    ...CONTACT,
    number: "QUO-0001",
    status: "sent",
    issue_date: "2025-03-05",
    expiry_date: "2025-04-04",
    accepted_at: null,
    declined_at: null,
    currency: "ZAR",
    discount_percent: 0,
    notes: "",
    terms_and_conditions: "",
    reference: "",
    ...overrides,
  };
}

/** A stored line: q × p less l % at r %, exclusive unless `inclusive`. */
export function storedLine(description: string, q: number, p: number, { l = 0, r = 15, inclusive = false, index = 0 } = {}): LineItem {
  return {
    id: `line-${index}-${description}`,
    invoice_id: null,
    quote_id: null,
    purchase_order_id: null,
    product_id: null,
    item_description: description,
    quantity: q,
    unit_price: p,
    unit: "",
    tax_rate: r,
    is_tax_inclusive: inclusive ? 1 : 0,
    discount_percent: l,
    sort_order: index,
    created_at: "2020-01-01T00:00:00.000Z",
  };
}

/** The worked example: 2 × 100 less 10 % exclusive and 1 × 115 inclusive, both at 15 %. */
export const WORKED_ITEMS = [storedLine("Consulting", 2, 100, { l: 10 }), storedLine("Licence", 1, 115, { inclusive: true, index: 1 })];

export function manyLines(count: number): LineItem[] {
  return Array.from({ length: count }, (_, index) => storedLine(`Item ${index + 1}`, 1, 10 + index, { index }));
}

/** The business's lines in the header, from its name down, for the address and VAT
 *  fields given (Karoo Works with its website and phone otherwise). */
export const SUPPLIER_CASES: { name: string; fields: Partial<BusinessProfile>; header: string[] }[] = [
  { name: "neither address nor VAT number: as before", fields: {}, header: ["Karoo Works", "karoo.example · 021 555 0100"] },
  {
    name: "the full address and the VAT number",
    // The second address line, postal code and country are not printed, as the customer's are not.
    fields: {
      address_line1: "12 Long Street",
      address_line2: "Unit 4",
      city: "Cape Town",
      province: "Western Cape",
      postal_code: "8001",
      tax_number: "4123456789",
    },
    header: ["Karoo Works", "12 Long Street, Cape Town, Western Cape", "VAT: 4123456789", "karoo.example · 021 555 0100"],
  },
  { name: "a street and a province", fields: { address_line1: "12 Long Street", province: "Western Cape" }, header: ["Karoo Works", "12 Long Street, Western Cape", "karoo.example · 021 555 0100"] },
  { name: "a city alone", fields: { city: "Cape Town" }, header: ["Karoo Works", "Cape Town", "karoo.example · 021 555 0100"] },
  { name: "a VAT number without website or phone", fields: { tax_number: "4123456789", website: "", phone: "" }, header: ["Karoo Works", "VAT: 4123456789"] },
];

export interface PopplerReading {
  file: string;
  info: Record<string, string>;
  pages: number;
  fonts: string[][];
  /** `pdftotext -raw` of each page. */
  text: string[];
}

let folder: string | undefined;

/** Renders in Node and reads the file back with poppler. */
export async function readPdf(element: ReactElement): Promise<PopplerReading> {
  // Under the test run's own folder, which the run removes at its end.
  folder ??= mkdtempSync(path.join(process.env.VANTREL_SQL_TMP ?? tmpdir(), "pdf-"));
  const file = path.join(folder, `${Math.random().toString(36).slice(2)}.pdf`);
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  writeFileSync(file, await renderToBuffer(element as any));
  const run = (tool: string, ...args: string[]) => execFileSync(tool, [...args], { encoding: "utf8" });
  const info = Object.fromEntries(
    run("pdfinfo", file)
      .split("\n")
      .filter((line) => line.includes(":"))
      .map((line) => {
        const at = line.indexOf(":");
        return [line.slice(0, at).trim(), line.slice(at + 1).trim()];
      }),
  );
  const pages = Number(info.Pages);
  const fonts = run("pdffonts", file)
    .split("\n")
    .slice(2)
    .filter((line) => line.trim() !== "")
    .map((line) => line.trim().split(/\s+/));
  const text = Array.from({ length: pages }, (_, index) => run("pdftotext", "-raw", "-f", String(index + 1), "-l", String(index + 1), file, "-"));
  return { file, info, pages, fonts, text };
}

/** Letter-spaced labels come out of pdftotext with stray spaces: compare without any. */
export const squeeze = (text: string) => text.replace(/\s+/g, "");

/** How many pixels of the first page, drawn at 72 dpi, lie within 12 of the colour. */
export function countPixelsNear(file: string, [r, g, b]: readonly [number, number, number]): number {
  const ppm = execFileSync("pdftoppm", ["-r", "72", "-f", "1", "-l", "1", file], { maxBuffer: 64 << 20 });
  // P6 header: magic, width, height, maximum value, each followed by one blank.
  let at = 0;
  for (let fields = 0; fields < 4; at++) if (/\s/.test(String.fromCharCode(ppm[at]))) fields++;
  let count = 0;
  for (let i = at; i + 2 < ppm.length; i += 3) {
    if (Math.abs(ppm[i] - r) <= 12 && Math.abs(ppm[i + 1] - g) <= 12 && Math.abs(ppm[i + 2] - b) <= 12) count++;
  }
  return count;
}
