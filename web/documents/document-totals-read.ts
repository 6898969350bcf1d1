// The figures of many stored documents at once, for list reads and exports: their lines
// are read in the detail page's order and summed by the totals rule itself, so each
// figure is what the detail page, the PDF and the preview show, an unreadable stored
// figure counted as 0 as they count it. (Aggregates over a whole book, the dashboard's,
// use `lineAmountSql`, the same rule in SQL.)
import { countedFigure, placeholders, selectRows } from "@/data";
import { computeDocumentTotals, type DocumentTotals } from "./document-totals";
import type { LineParentColumn } from "./line-items-sql";
import { countedLine } from "./stored-figures";

/** What a document row must carry for its figures. */
export interface DocumentFiguresKey {
  id: string;
  discount_percent: number;
}

interface AmountRow {
  parent: string;
  quantity: number;
  unit_price: number;
  discount_percent: number;
  tax_rate: number;
  is_tax_inclusive: number;
}

// Well under SQLite's limit on bound parameters, whatever the library's build.
const IDS_PER_READ = 500;

/** `computeDocumentTotals` of each document's stored lines and its own discount, by id. */
export async function readDocumentTotals(
  parent: LineParentColumn,
  documents: readonly DocumentFiguresKey[],
): Promise<Map<string, DocumentTotals>> {
  const lines = new Map<string, AmountRow[]>(documents.map((doc) => [doc.id, []]));
  const ids = [...lines.keys()];
  for (let start = 0; start < ids.length; start += IDS_PER_READ) {
    const chunk = ids.slice(start, start + IDS_PER_READ);
    const rows = await selectRows<AmountRow>(
      `SELECT ${parent} AS parent, quantity, unit_price, discount_percent, tax_rate, is_tax_inclusive FROM line_items ` +
        `WHERE ${parent} IN (${placeholders(chunk.length)}) ORDER BY ${parent}, sort_order`,
      chunk,
    );
    for (const row of rows) lines.get(row.parent)?.push(row);
  }
  return new Map(
    documents.map((doc) => [
      doc.id,
      computeDocumentTotals(
        (lines.get(doc.id) ?? []).map((row) => countedLine({ ...row, is_tax_inclusive: row.is_tax_inclusive === 1 })),
        countedFigure(doc.discount_percent),
      ),
    ]),
  );
}

/** Each row with `figures(its totals, the row)` merged in. */
export async function withDocumentTotals<Row extends DocumentFiguresKey, Extra>(
  parent: LineParentColumn,
  rows: readonly Row[],
  figures: (totals: DocumentTotals, row: Row) => Extra,
): Promise<(Row & Extra)[]> {
  const totals = await readDocumentTotals(parent, rows);
  return rows.map((row) => ({ ...row, ...figures(totals.get(row.id)!, row) }));
}
