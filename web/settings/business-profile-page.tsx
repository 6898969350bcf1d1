import { PlaceholderPage } from "@/ui";

export function BusinessProfilePage() {
  return <PlaceholderPage title="Business Profile" />;
}
