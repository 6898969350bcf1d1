import { PlaceholderPage } from "@/app/PlaceholderPage";

export function QuotePreviewPage() {
  return <PlaceholderPage title="Quote preview" />;
}
