import { PlaceholderPage } from "@/app/PlaceholderPage";

export function ExpensesPage() {
  return <PlaceholderPage title="Expenses" />;
}
