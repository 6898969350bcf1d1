import { PlaceholderPage } from "@/app/placeholder-page";

export function PurchaseOrderDetailPage() {
  return <PlaceholderPage title="Purchase Orders" />;
}
