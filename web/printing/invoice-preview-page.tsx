// "/invoices/:id/preview": the invoice on a sheet of the chosen paper size, and saving
// it as a PDF file.
import { useMemo } from "react";
import { useParams } from "react-router";
import { toInvoiceDocument, useInvoiceDetail } from "@/invoices";
import { downloadPdf } from "./download-pdf";
import { InvoicePreview } from "./invoice-preview";
import { PreviewLoading, PreviewPageLayout, usePreviewSettings } from "./preview-page-layout";

export function InvoicePreviewPage() {
  const { id = "" } = useParams();
  const { data: detail } = useInvoiceDetail(id);
  const { business, pageSize, accent, busy, run } = usePreviewSettings();
  const row = detail?.inv;
  const invoice = useMemo(() => (row ? toInvoiceDocument(row) : undefined), [row]);
  const items = detail?.lineItems ?? [];

  if (!row) return <PreviewLoading />;

  const downloadDocumentPdf = () => {
    if (!business || !invoice) return;
    void run(() => downloadPdf(invoice.number, { kind: "invoice", props: { invoice, items, business, pageSize, accentColor: accent } }));
  };

  return (
    <PreviewPageLayout backTo={`/invoices/${id}`} title={`Invoice ${row.number} · ${pageSize}`} busy={busy} onDownload={downloadDocumentPdf} wrapButton>
      {invoice && business && <InvoicePreview invoice={invoice} items={items} business={business} pageSize={pageSize} accentColor={accent} />}
    </PreviewPageLayout>
  );
}
