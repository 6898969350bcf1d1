import { PlaceholderPage } from "@/ui";

export function DashboardPage() {
  return <PlaceholderPage title="Dashboard" />;
}
