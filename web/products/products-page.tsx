import { PlaceholderPage } from "@/app/placeholder-page";

export function ProductsPage() {
  return <PlaceholderPage title="Products & Services" />;
}
