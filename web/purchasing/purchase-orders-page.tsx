import { PlaceholderPage } from "@/app/placeholder-page";

export function PurchaseOrdersPage() {
  return <PlaceholderPage title="Purchase Orders" />;
}
