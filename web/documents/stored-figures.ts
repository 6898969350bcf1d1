// Stored lines as every surface that shows or sums them counts them. A figure of a line
// or the document discount that another program or an older build stored as no number
// ('abc', 'NaN', NULL, an infinity, 1e308) counts as 0, by the rule of
// data/stored-figures.ts, which the SQL sums follow too; the fields so counted are named,
// so that the detail page and the preview can mark them and the PDF can be refused.
import { countedFigure, isReadableFigure } from "@/data";
import { computeDocumentTotals, type DocumentTotals, type RefusedField } from "./document-totals";
import { toDisplayLines, type EditorLine } from "./editor-lines";
import type { LineFields } from "./line-items";

/** The figures of a line, in the order the detail page's columns show them. */
export const LINE_FIGURE_FIELDS = ["quantity", "unit_price", "discount_percent", "tax_rate"] as const satisfies readonly RefusedField[];

/** How a line's figure is named to the user. */
const LINE_FIGURE_NAMES: Record<RefusedField, string> = {
  quantity: "quantity",
  unit_price: "unit price",
  discount_percent: "line discount",
  tax_rate: "VAT rate",
};

/** The mark of a figure that counts as 0 because it cannot be read. */
export const UNREADABLE_FIGURE = "Unreadable figure, counted as 0";

/** The figures of a line, as the user knows them: "unit price, VAT rate". */
export function lineFigureNames(fields: readonly RefusedField[]): string {
  return fields.map((field) => LINE_FIGURE_NAMES[field]).join(", ");
}

type FigureFields = Pick<LineFields, RefusedField> & { is_tax_inclusive: boolean };

/** Whether the line's stored figure can be worked out. A VAT rate of −100 % on a price
 *  that includes VAT would leave no net to work out (a division by zero), so it cannot. */
function isReadableField(line: FigureFields, field: RefusedField): boolean {
  if (!isReadableFigure(line[field])) return false;
  return !(field === "tax_rate" && line.is_tax_inclusive && line.tax_rate === -100);
}

/** The line with each unreadable figure counted as 0 (the line itself when all can be read). */
export function countedLine<T extends FigureFields>(line: T): T {
  if (LINE_FIGURE_FIELDS.every((field) => isReadableField(line, field))) return line;
  const counted: T = { ...line };
  const figures: Pick<LineFields, RefusedField> = counted;
  for (const field of LINE_FIGURE_FIELDS) if (!isReadableField(line, field)) figures[field] = 0;
  return counted;
}

/** The figures of the line that cannot be read, in column order. */
export function unreadableFields(line: FigureFields): RefusedField[] {
  return LINE_FIGURE_FIELDS.filter((field) => !isReadableField(line, field));
}

/** A stored document's lines and discount as counted, and what counts as 0. */
export interface CountedStoredDocument {
  /** The display lines (keyed by row id), each unreadable figure as 0. */
  lines: EditorLine[];
  /** Per line, in order: its unreadable figures. */
  unreadable: RefusedField[][];
  discountPercent: number;
  discountUnreadable: boolean;
  totals: DocumentTotals;
}

/** The stored rows of a document and its stored discount, counted as every surface counts them. */
export function countStoredDocument(
  rows: Parameters<typeof toDisplayLines>[0],
  discountPercent: unknown,
): CountedStoredDocument {
  const shown = toDisplayLines(rows);
  const lines = shown.map(countedLine);
  const counted = countedFigure(discountPercent);
  return {
    lines,
    unreadable: shown.map(unreadableFields),
    discountPercent: counted,
    discountUnreadable: !isReadableFigure(discountPercent),
    totals: computeDocumentTotals(lines, counted),
  };
}

/** Whether any figure of the document counts as 0 because it cannot be read. */
export function hasUnreadableFigures(document: Pick<CountedStoredDocument, "unreadable" | "discountUnreadable">): boolean {
  return document.discountUnreadable || document.unreadable.some((fields) => fields.length > 0);
}
