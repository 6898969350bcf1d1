import { PlaceholderPage } from "@/ui";

export function ExpenseDetailPage() {
  return <PlaceholderPage title="Expenses" />;
}
