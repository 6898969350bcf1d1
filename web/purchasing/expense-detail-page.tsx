import { PlaceholderPage } from "@/app/placeholder-page";

export function ExpenseDetailPage() {
  return <PlaceholderPage title="Expenses" />;
}
