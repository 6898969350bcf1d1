import { PlaceholderPage } from "@/ui";

export function ProductDetailPage() {
  return <PlaceholderPage title="Products & Services" />;
}
