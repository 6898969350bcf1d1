// The printed invoice: one page template whose content flows over as many pages as it
// needs, with the banking block and "Page N of M" repeated at the foot of every page.
import { Document, Page, Text, View } from "@react-pdf/renderer";
import type { BusinessProfile } from "@/data";
import type { InvoiceDocumentData } from "@/invoices";
import {
  DOCUMENT_ACCENT_FALLBACK,
  INVOICE_PDF_STATUS_STYLES,
  documentAccent,
  documentPageSize,
  statusEntry,
} from "./print-style";
import { bankingFields, invoiceDateLines, invoiceHeading, printedFigures } from "./print-values";
import type { LineItem } from "@/documents";
import { PdfHeader, PdfLineTable, PdfMeta, PdfNotesAndTerms, PdfPageTexts, PdfStatusBar, PdfTotals } from "./pdf-document-parts";
import { inPrintableFonts } from "./pdf-fonts";
import { invoicePdfStyles } from "./pdf-styles";

export interface InvoicePdfDocumentProps {
  invoice: InvoiceDocumentData;
  items: readonly LineItem[];
  business: BusinessProfile;
  pageSize?: string;
  accentColor?: string;
}

export function InvoicePdfDocument({ invoice, items, business, pageSize = "A4", accentColor = DOCUMENT_ACCENT_FALLBACK }: InvoicePdfDocumentProps) {
  const figures = printedFigures(items, invoice.discount_percent);
  const banking = bankingFields(business);
  return inPrintableFonts(invoicePdfStyles, (s) => (
    <Document>
      <Page size={documentPageSize(pageSize)} style={s.page}>
        <PdfHeader s={s} business={business} label={invoiceHeading(business)} number={invoice.number} accent={documentAccent(accentColor)} />
        <PdfMeta s={s} partyLabel="Billed To" party={invoice} dates={invoiceDateLines(invoice)} />
        <PdfLineTable s={s} figures={figures} currency={invoice.currency} />
        <PdfTotals s={s} figures={figures} discountPercent={invoice.discount_percent} currency={invoice.currency} grandLabel="Total Due" />
        <PdfStatusBar s={s} status={statusEntry(INVOICE_PDF_STATUS_STYLES, invoice.status)} />
        <PdfNotesAndTerms s={s} notes={invoice.notes} docTerms={invoice.terms_and_conditions} businessTerms={business.terms_and_conditions} />
        <View style={s.pgFooter} fixed>
          {banking && (
            <View style={s.pgFooterBanking}>
              <Text style={s.pgFooterBankingLabel}>Banking Details</Text>
              <View style={s.pgFooterBankingRow}>
                {banking.map((field) => (
                  <View key={field.key} style={s.pgFooterBankingField}>
                    <Text style={s.pgFooterBankingKey}>{field.key}</Text>
                    <Text style={s.pgFooterBankingVal}>{field.value}</Text>
                  </View>
                ))}
              </View>
            </View>
          )}
          <View style={s.pgFooterPageRow}>
            <PdfPageTexts style={s.pgFooterText} businessName={business.name ?? ""} number={invoice.number} />
          </View>
        </View>
      </Page>
    </Document>
  ));
}
