import { PlaceholderPage } from "@/ui";

export function PurchaseOrderDetailPage() {
  return <PlaceholderPage title="Purchase Orders" />;
}
