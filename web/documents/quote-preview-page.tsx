import { PlaceholderPage } from "@/ui";

export function QuotePreviewPage() {
  return <PlaceholderPage title="Quote preview" />;
}
