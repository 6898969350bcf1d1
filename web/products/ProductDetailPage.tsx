import { PlaceholderPage } from "@/app/PlaceholderPage";

export function ProductDetailPage() {
  return <PlaceholderPage title="Products & Services" />;
}
