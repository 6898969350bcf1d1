import { PlaceholderPage } from "@/app/PlaceholderPage";

export function PurchaseOrderDetailPage() {
  return <PlaceholderPage title="Purchase Orders" />;
}
