import { PlaceholderPage } from "@/app/PlaceholderPage";

export function ExpenseDetailPage() {
  return <PlaceholderPage title="Expenses" />;
}
