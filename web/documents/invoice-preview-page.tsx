import { PlaceholderPage } from "@/app/placeholder-page";

export function InvoicePreviewPage() {
  return <PlaceholderPage title="Invoice preview" />;
}
