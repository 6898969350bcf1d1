// The one totals rule of every invoice and quote: editors, detail pages, lists, the CSV
// export, the dashboard's sums in SQL, documents and previews all take their figures
// from here. Each line is rounded to the cent once, and every total is a sum of rounded
// amounts, so the printed lines add up to the printed Subtotal and Subtotal less
// discount plus VAT to the printed Total, to the cent, as a bookkeeper (and any reader
// of an imported invoice) checks. Amounts were once summed unrounded and rounded only
// when shown: each figure was then rounded on its own, and wherever a half cent fell the
// printed parts and their printed sum disagreed by a cent. Nothing stored changes: the
// figures are computed at every read, so existing books show them at once.
//
// Working is in whole cents, rounded by the rule of data/cents.ts:
//  - the line's amount is q × p × (1 − line discount), rounded: the net when the price
//    excludes VAT, the gross the user priced when it includes it;
//  - the line's VAT is its amount × (1 − document discount) × r / 100 (excluding) or
//    × r / (100 + r) (including), rounded; without a document discount that is the VAT
//    of the line as it stands, and an including line's net is its gross less that VAT;
//  - Subtotal = Σ line net; discount = Subtotal × d, rounded; Taxable = Subtotal −
//    discount; VAT = Σ line VAT; Total = Taxable + VAT.
// The SQL of `lineAmountSql` is the same arithmetic in the same order.
import { countedFigureSql, fromCents, isWorkableAmount, roundToCents, roundToCentsSql } from "@/data";
import type { EditorLine } from "./editor-lines";
import type { LineParentColumn } from "./line-items-sql";

export interface DocumentTotals {
  subtotal: number;
  docDiscount: number;
  taxableAmount: number;
  taxTotal: number;
  /** `subtotal` + `taxTotal` (shown nowhere). */
  lineTotal: number;
  total: number;
}

type AmountFields = Pick<EditorLine, "quantity" | "unit_price" | "discount_percent" | "tax_rate" | "is_tax_inclusive">;

/** A line's figures in whole cents. */
export interface LineCents {
  /** q × p × (1 − line discount): the net of an excluding price, the gross of an including one. */
  amount: number;
  net: number;
  vat: number;
  gross: number;
}

/** The line's VAT in cents after a document discount of `docDiscountPercent` (0: none). */
function lineVatCents(amountCents: number, line: AmountFields, docDiscountPercent: number): number {
  const r = line.tax_rate;
  const base = amountCents * (100 - docDiscountPercent) * r;
  return roundToCents(line.is_tax_inclusive ? base / (100 + r) / 10000 : base / 1000000);
}

export function lineCents(line: AmountFields): LineCents {
  const amount = roundToCents((line.quantity * line.unit_price * (100 - line.discount_percent)) / 100);
  const vat = lineVatCents(amount, line, 0);
  const net = line.is_tax_inclusive ? amount - vat : amount;
  return { amount, net, vat, gross: net + vat };
}

/** Excluding VAT, after the line discount, to the cent: the amount a line prints. */
export function lineNetAmount(line: AmountFields): number {
  return fromCents(lineCents(line).net);
}

export function lineTaxAmount(line: AmountFields): number {
  return fromCents(lineCents(line).vat);
}

export function lineGrossAmount(line: AmountFields): number {
  return fromCents(lineCents(line).gross);
}

/** q × p before discounts and VAT, to the cent (the editor's and detail page's "Amount"). */
export function lineListAmount(line: Pick<AmountFields, "quantity" | "unit_price">): number {
  return fromCents(roundToCents(line.quantity * line.unit_price));
}

/** The totals in whole cents. */
export function computeDocumentCents(lines: readonly AmountFields[], docDiscountPercent: number): DocumentTotals {
  let subtotal = 0;
  let taxTotal = 0;
  for (const line of lines) {
    const { amount, net } = lineCents(line);
    subtotal += net;
    taxTotal += lineVatCents(amount, line, docDiscountPercent);
  }
  const docDiscount = roundToCents((subtotal * docDiscountPercent) / 10000);
  const taxableAmount = subtotal - docDiscount;
  return {
    subtotal,
    docDiscount,
    taxableAmount,
    taxTotal,
    lineTotal: subtotal + taxTotal,
    total: taxableAmount + taxTotal,
  };
}

/** The document discount reduces every line's VAT base by the same percentage. */
export function computeDocumentTotals(lines: readonly AmountFields[], docDiscountPercent: number): DocumentTotals {
  return totalsOfCents(computeDocumentCents(lines, docDiscountPercent));
}

function totalsOfCents(cents: DocumentTotals): DocumentTotals {
  return {
    subtotal: fromCents(cents.subtotal),
    docDiscount: fromCents(cents.docDiscount),
    taxableAmount: fromCents(cents.taxableAmount),
    taxTotal: fromCents(cents.taxTotal),
    lineTotal: fromCents(cents.lineTotal),
    total: fromCents(cents.total),
  };
}

/** A number field of a line whose figures the totals cannot work out to the cent. */
export type RefusedField = "quantity" | "unit_price" | "discount_percent" | "tax_rate";

/** The lines and discount as the totals count them, and the fields that count as nothing. */
export interface CountedDocument<T extends AmountFields> {
  lines: T[];
  /** Per line, in order: its fields refused, each counted as 0. */
  refused: ReadonlySet<RefusedField>[];
  docDiscountPercent: number;
  docDiscountRefused: boolean;
  totals: DocumentTotals;
}

/** Shared by every line with nothing refused, so that such a line's refusals stay the same object. */
const NONE_REFUSED: ReadonlySet<RefusedField> = new Set();

const workableCents = (...cents: number[]) => cents.every((c) => isWorkableAmount(fromCents(c)));

/**
 * The document as an editor counts it while it is typed: a field whose figures cannot be
 * worked out to the cent (data/cents.ts, `MAX_AMOUNT`) counts as 0 and is refused, as an
 * unreadable one is. Step by step: quantity and price and their product (both refused),
 * the amount after the line discount (the discount), the line's VAT and gross (the VAT
 * rate), then the running totals (the line that takes one beyond: its quantity and
 * price), and last the document discount. What is left can be worked out to the cent.
 */
export function countedDocument<T extends AmountFields>(lines: readonly T[], docDiscountPercent: number): CountedDocument<T> {
  const counted: T[] = [];
  const refused: ReadonlySet<RefusedField>[] = [];
  let subtotal = 0;
  let taxTotal = 0;
  for (const line of lines) {
    let count = line;
    const fields = new Set<RefusedField>();
    const refuse = (...names: RefusedField[]) => {
      for (const name of names) fields.add(name);
      count = { ...count, ...Object.fromEntries(names.map((name) => [name, 0])) };
    };
    if (![line.quantity, line.unit_price, line.quantity * line.unit_price].every(isWorkableAmount)) refuse("quantity", "unit_price");
    if (!isWorkableAmount(line.discount_percent) || !workableCents(lineCents(count).amount)) refuse("discount_percent");
    const { net, vat, gross } = lineCents(count);
    if (!isWorkableAmount(line.tax_rate) || !workableCents(net, vat, gross)) refuse("tax_rate");
    const after = lineCents(count);
    if (workableCents(subtotal + after.net, taxTotal + after.vat, subtotal + after.net + taxTotal + after.vat)) {
      subtotal += after.net;
      taxTotal += after.vat;
    } else {
      refuse("quantity", "unit_price");
    }
    counted.push(count);
    refused.push(fields.size > 0 ? fields : NONE_REFUSED);
  }
  let totals = computeDocumentCents(counted, docDiscountPercent);
  const docDiscountRefused =
    !isWorkableAmount(docDiscountPercent) ||
    !workableCents(totals.docDiscount, totals.taxableAmount, totals.taxTotal, totals.total);
  const discount = docDiscountRefused ? 0 : docDiscountPercent;
  if (docDiscountRefused) totals = computeDocumentCents(counted, 0);
  return { lines: counted, refused, docDiscountPercent: discount, docDiscountRefused, totals: totalsOfCents(totals) };
}

/** Which document's lines a list read sums: the line column and the alias of the document row. */
export interface LineParent {
  /** Purchase orders are summed too, though only invoices and quotes write lines. */
  column: LineParentColumn | "purchase_order_id";
  alias: string;
}

/** The figure summed, in whole cents: the totals' field of that name. */
export type LineAmount = "subtotal" | "docDiscount" | "taxableAmount" | "taxTotal" | "total";

/**
 * The SQL of one of `computeDocumentCents`' figures, in whole cents (an INTEGER), for
 * the document row `parent.alias`: the rule above step for step. A document without
 * lines gives 0. Each step is a column of the step before, so that every expression is
 * worked out once a line; a line's VAT after the document discount is its VAT as it
 * stands when there is no discount, as in `lineVatCents`. A stored figure that cannot
 * be read counts as 0 (`countedFigureSql`), as the page counts it (stored-figures.ts).
 * The lines' read has LIMIT -1 (no limit): a subquery with a LIMIT is not flattened into
 * the query around it, which would work out each line's amount again wherever a later
 * step names it.
 */
export function lineAmountSql({ column, alias }: LineParent, amount: LineAmount = "total"): string {
  const d = `(${countedFigureSql(`${alias}.discount_percent`)})`;
  const vat = (discount: string) =>
    roundToCentsSql(
      `CASE WHEN inc = 1 THEN a * (100 - ${discount}) * r / (100 + r) / 10000.0 ELSE a * (100 - ${discount}) * r / 1000000.0 END`,
    );
  const [q, p, l] = ["quantity", "unit_price", "discount_percent"].map((field) => `(${countedFigureSql(`li.${field}`)})`);
  // −100 % on a price with VAT has no net to work out: it counts as 0 too.
  const r = `CASE WHEN li.is_tax_inclusive = 1 AND li.tax_rate = -100 THEN 0 ELSE ${countedFigureSql("li.tax_rate")} END`;
  const lines =
    `SELECT ${roundToCentsSql(`${q} * ${p} * (100 - ${l}) / 100.0`)} AS a, ` +
    `${r} AS r, li.is_tax_inclusive AS inc FROM line_items li WHERE li.${column} = ${alias}.id LIMIT -1`;
  const withVat = `SELECT a, r, inc, ${vat("0")} AS v0 FROM (${lines})`;
  const parts = `SELECT CASE WHEN inc = 1 THEN a - v0 ELSE a END AS n, CASE WHEN ${d} = 0 THEN v0 ELSE ${vat(d)} END AS v FROM (${withVat})`;
  const sums = `SELECT COALESCE(SUM(n), 0) AS s, COALESCE(SUM(v), 0) AS v FROM (${parts})`;
  const discount = roundToCentsSql(`s * ${d} / 10000.0`);
  const figure: Record<LineAmount, string> = {
    subtotal: "s",
    docDiscount: discount,
    taxableAmount: `s - ${discount}`,
    taxTotal: "v",
    total: `s - ${discount} + v`,
  };
  return `(SELECT ${figure[amount]} FROM (${sums}))`;
}
