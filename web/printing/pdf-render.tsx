// Rendering a document to PDF bytes. The renderer is large, so this module is loaded
// only when the first PDF is made (see `renderDocumentPdf`), never at start-up.
import { pdf } from "@react-pdf/renderer";
import { InvoicePdfDocument, type InvoicePdfDocumentProps } from "./invoice-pdf-document";
import { QuotePdfDocument, type QuotePdfDocumentProps } from "./quote-pdf-document";

export type DocumentPdfRequest =
  | { kind: "invoice"; props: InvoicePdfDocumentProps }
  | { kind: "quote"; props: QuotePdfDocumentProps };

export function documentElement(request: DocumentPdfRequest) {
  return request.kind === "invoice" ? <InvoicePdfDocument {...request.props} /> : <QuotePdfDocument {...request.props} />;
}

export async function renderPdfBytes(request: DocumentPdfRequest): Promise<Uint8Array> {
  const blob = await pdf(documentElement(request)).toBlob();
  return new Uint8Array(await blob.arrayBuffer());
}
