import { PlaceholderPage } from "@/ui";

export function InvoicePreviewPage() {
  return <PlaceholderPage title="Invoice preview" />;
}
