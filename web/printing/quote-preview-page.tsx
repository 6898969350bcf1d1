// "/quotes/:id/preview": the quote on a sheet of the chosen paper size, and saving it
// as a PDF file.
import { useMemo } from "react";
import { useParams } from "react-router";
import { toQuoteDocument, useQuoteDetail } from "@/quotes";
import { downloadPdf } from "./download-pdf";
import { PreviewLoading, PreviewPageLayout, usePreviewSettings } from "./preview-page-layout";
import { QuotePreview } from "./quote-preview";

export function QuotePreviewPage() {
  const { id = "" } = useParams();
  const { data: detail } = useQuoteDetail(id);
  const { business, pageSize, accent, busy, run } = usePreviewSettings();
  const row = detail?.quote;
  const quote = useMemo(() => (row ? toQuoteDocument(row) : undefined), [row]);
  const items = detail?.lineItems ?? [];

  if (!row) return <PreviewLoading />;

  const downloadDocumentPdf = () => {
    if (!business || !quote) return;
    void run(() => downloadPdf(quote.number, { kind: "quote", props: { quote, items, business, pageSize, accentColor: accent } }));
  };

  return (
    <PreviewPageLayout backTo={`/quotes/${id}`} title={`Quote ${row.number} · ${pageSize}`} busy={busy} onDownload={downloadDocumentPdf} wrapButton={false}>
      {quote && business && <QuotePreview quote={quote} items={items} business={business} pageSize={pageSize} accentColor={accent} />}
    </PreviewPageLayout>
  );
}
