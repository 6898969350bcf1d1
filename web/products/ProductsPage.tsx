import { PlaceholderPage } from "@/app/PlaceholderPage";

export function ProductsPage() {
  return <PlaceholderPage title="Products & Services" />;
}
