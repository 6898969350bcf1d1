// The application settings (appearance, regional formats, PDF page size, warning
// thresholds) and the one way to erase all business data.
import { useAppSettings } from "@/data";
import { AppSettingsForm } from "./app-settings-form";
import { SettingsSpinner } from "./settings-layout";

export function AppSettingsPage() {
  const { data: settings } = useAppSettings();
  if (!settings) return <SettingsSpinner />;
  return <AppSettingsForm settings={settings} />;
}
