import { PlaceholderPage } from "@/app/placeholder-page";

export function ProductDetailPage() {
  return <PlaceholderPage title="Products & Services" />;
}
