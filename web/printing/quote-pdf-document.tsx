// The printed quote: the invoice's design with "Prepared For", the validity date, the
// decision line beside the status and a footer without banking details.
import { Document, Page, Text, View } from "@react-pdf/renderer";
import type { BusinessProfile } from "@/data";
import type { QuoteDocumentData } from "@/quotes";
import {
  DOCUMENT_ACCENT_FALLBACK,
  QUOTE_PDF_STATUS_STYLES,
  documentAccent,
  documentPageSize,
  statusEntry,
} from "./print-style";
import { quoteDateLines, printedFigures, quoteDecisionLine } from "./print-values";
import type { LineItem } from "@/documents";
import { PdfHeader, PdfLineTable, PdfMeta, PdfNotesAndTerms, PdfPageTexts, PdfStatusBar, PdfTotals } from "./pdf-document-parts";
import { inPrintableFonts } from "./pdf-fonts";
import { quotePdfStyles } from "./pdf-styles";

export interface QuotePdfDocumentProps {
  quote: QuoteDocumentData;
  items: readonly LineItem[];
  business: BusinessProfile;
  pageSize?: string;
  accentColor?: string;
}

export function QuotePdfDocument({ quote, items, business, pageSize = "A4", accentColor = DOCUMENT_ACCENT_FALLBACK }: QuotePdfDocumentProps) {
  const figures = printedFigures(items, quote.discount_percent);
  const decision = quoteDecisionLine(quote);
  return inPrintableFonts(quotePdfStyles, (s) => (
    <Document>
      <Page size={documentPageSize(pageSize)} style={s.page}>
        <PdfHeader s={s} business={business} label="QUOTE" number={quote.number} accent={documentAccent(accentColor)} />
        <PdfMeta s={s} partyLabel="Prepared For" party={quote} dates={quoteDateLines(quote)} />
        <PdfLineTable s={s} figures={figures} currency={quote.currency} />
        <PdfTotals s={s} figures={figures} discountPercent={quote.discount_percent} currency={quote.currency} grandLabel="Total" />
        <PdfStatusBar s={s} status={statusEntry(QUOTE_PDF_STATUS_STYLES, quote.status)}>
          {decision && <Text style={s.subDate}>{decision}</Text>}
        </PdfStatusBar>
        <PdfNotesAndTerms s={s} notes={quote.notes} docTerms={quote.terms_and_conditions} businessTerms={business.terms_and_conditions} />
        <View style={s.pgFooter} fixed>
          <PdfPageTexts style={s.pgFooterText} businessName={business.name ?? ""} number={quote.number} />
        </View>
      </Page>
    </Document>
  ));
}
