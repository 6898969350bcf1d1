import { PlaceholderPage } from "@/ui";

export function ExpensesPage() {
  return <PlaceholderPage title="Expenses" />;
}
