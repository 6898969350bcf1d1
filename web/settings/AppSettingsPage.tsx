import { PlaceholderPage } from "@/app/PlaceholderPage";

export function AppSettingsPage() {
  return <PlaceholderPage title="App Settings" />;
}
