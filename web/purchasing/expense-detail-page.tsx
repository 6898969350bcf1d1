import { RecordPlaceholder } from "./record-placeholder";

export function ExpenseDetailPage() {
  return <RecordPlaceholder title="Expense Detail" />;
}
