// "/invoices/:id/preview": the invoice on a sheet of the chosen paper size, and saving
// it as a PDF file.
import { useMemo } from "react";
import { useParams } from "react-router";
import { useAppSettings, useBusinessProfile } from "@/data";
import { toInvoiceDocument, useInvoiceDetail } from "@/invoices";
import { documentAccent, documentPageSize } from "./document-print";
import { saveDocumentPdf } from "./document-pdf";
import { InvoicePreview } from "./invoice-preview";
import { PreviewLoading, PreviewPageLayout, useBusy } from "./preview-page-layout";

export function InvoicePreviewPage() {
  const { id = "" } = useParams();
  const { data: detail } = useInvoiceDetail(id);
  const { data: business } = useBusinessProfile();
  const { data: settings } = useAppSettings();
  const { busy, run } = useBusy();
  const pageSize = documentPageSize(settings?.pdf_page_size);
  const accent = documentAccent(settings?.accent_color_hex);
  const row = detail?.inv;
  const invoice = useMemo(() => (row ? toInvoiceDocument(row) : undefined), [row]);
  const items = detail?.lineItems ?? [];

  if (!row) return <PreviewLoading />;

  const downloadDocumentPdf = () => {
    if (!business || !invoice) return;
    void run(() => saveDocumentPdf(invoice.number, { kind: "invoice", props: { invoice, items, business, pageSize, accentColor: accent } }));
  };

  return (
    <PreviewPageLayout backTo={`/invoices/${id}`} title={`Invoice ${row.number} · ${pageSize}`} busy={busy} onDownload={downloadDocumentPdf} wrapButton>
      {invoice && business && <InvoicePreview invoice={invoice} items={items} business={business} pageSize={pageSize} accentColor={accent} />}
    </PreviewPageLayout>
  );
}
