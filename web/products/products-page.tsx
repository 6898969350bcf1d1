import { PlaceholderPage } from "@/ui";

export function ProductsPage() {
  return <PlaceholderPage title="Products & Services" />;
}
