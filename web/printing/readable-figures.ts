// A document with a stored figure that cannot be read ('abc', NaN, an infinity, 1e308) is
// shown with that figure counted as 0 and marked, but is not printed: a PDF leaves the
// program and would carry the 0 as if it were the figure. It is refused before the save
// dialog opens, naming each line and figure to correct.
import { countStoredDocument, lineFigureNames } from "@/documents";
import type { DocumentPdfRequest } from "./pdf-render";

/** The refusal for a document with unreadable figures, or null when all can be read. */
export function unreadableFigures(request: DocumentPdfRequest): string | null {
  const { items } = request.props;
  const doc = request.kind === "invoice" ? request.props.invoice : request.props.quote;
  const counted = countStoredDocument(items ?? [], doc?.discount_percent ?? 0);
  const named = counted.unreadable.flatMap((fields, index) => {
    if (fields.length === 0) return [];
    const description = items[index].item_description;
    const line = `Line ${index + 1}${description ? ` (${description})` : ""}`;
    return [`${line}: ${lineFigureNames(fields)}`];
  });
  if (counted.discountUnreadable) named.push("Discount");
  return named.length ? `Cannot make a PDF: a stored figure cannot be read. Correct it first. ${named.join("; ")}` : null;
}
