import { PlaceholderPage } from "@/ui";

export function AppSettingsPage() {
  return <PlaceholderPage title="App Settings" />;
}
