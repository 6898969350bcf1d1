import { RecordPlaceholder } from "./record-placeholder";

export function PurchaseOrderDetailPage() {
  return <RecordPlaceholder title="Purchase Order Detail" />;
}
