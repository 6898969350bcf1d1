import { PlaceholderPage } from "@/app/placeholder-page";

export function QuotePreviewPage() {
  return <PlaceholderPage title="Quote preview" />;
}
