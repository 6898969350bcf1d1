import { PlaceholderPage } from "@/app/placeholder-page";

export function ExpensesPage() {
  return <PlaceholderPage title="Expenses" />;
}
