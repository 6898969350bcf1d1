import { PlaceholderPage } from "@/ui";

export function PurchaseOrdersPage() {
  return <PlaceholderPage title="Purchase Orders" />;
}
