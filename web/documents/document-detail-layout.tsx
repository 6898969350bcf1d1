import type { ReactNode } from "react";
import { Link } from "react-router";
import { ArrowLeftIcon } from "lucide-react";
import { DocumentLinesTable, DocumentNotes } from "./document-lines";
import { DocumentTotalsBox } from "./document-totals-box";
import type { LineItem } from "./line-items";
import { countStoredDocument } from "./stored-figures";

/** What the shared parts of a detail page read of the stored document. */
interface StoredDocumentFigures {
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
}

interface DocumentDetailLayoutProps {
  backTo: string;
  backLabel: string;
  /** Status badge and buttons at the right of the top bar, in their order. */
  actions: ReactNode;
  /** The band of header fields under the top bar. */
  header: ReactNode;
  doc: StoredDocumentFigures;
  lineItems: readonly LineItem[];
  totalLabel: string;
  /** Dialogs the page opens. */
  children?: ReactNode;
}

/** The invoice and quote detail page: top bar, header band, stored lines, notes and totals. */
export function DocumentDetailLayout({ backTo, backLabel, actions, header, doc, lineItems, totalLabel, children }: DocumentDetailLayoutProps) {
  // A stored figure that cannot be read counts as 0 and is marked, so the user can correct it.
  const counted = countStoredDocument(lineItems, doc.discount_percent);
  return (
    <div className="flex h-full min-h-0 flex-col">
      <div className="flex items-center gap-2 border-b px-4 py-2">
        <Link to={backTo} className="flex items-center gap-1 text-sm text-muted-foreground hover:text-foreground">
          <ArrowLeftIcon className="size-4" />
          {backLabel}
        </Link>
        <div className="ml-auto flex items-center gap-2">{actions}</div>
      </div>

      {header}

      <div className="min-h-0 flex-1 overflow-auto">
        <DocumentLinesTable lines={counted.lines} unreadable={counted.unreadable} currency={doc.currency} />
      </div>

      <div className="flex shrink-0 gap-6 border-t px-4 py-3">
        <DocumentNotes notes={doc.notes} terms={doc.terms_and_conditions} />
        <DocumentTotalsBox
          totals={counted.totals}
          discountPercent={counted.discountPercent}
          discountUnreadable={counted.discountUnreadable}
          currency={doc.currency}
          totalLabel={totalLabel}
        />
      </div>
      {children}
    </div>
  );
}
