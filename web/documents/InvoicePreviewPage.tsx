import { PlaceholderPage } from "@/app/PlaceholderPage";

export function InvoicePreviewPage() {
  return <PlaceholderPage title="Invoice preview" />;
}
