import { PlaceholderPage } from "@/app/PlaceholderPage";

export function PurchaseOrdersPage() {
  return <PlaceholderPage title="Purchase Orders" />;
}
