import { PlaceholderPage } from "@/app/placeholder-page";

export function AppSettingsPage() {
  return <PlaceholderPage title="App Settings" />;
}
