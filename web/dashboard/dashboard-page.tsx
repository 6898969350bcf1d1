import { PlaceholderPage } from "@/app/placeholder-page";

export function DashboardPage() {
  return <PlaceholderPage title="Dashboard" />;
}
