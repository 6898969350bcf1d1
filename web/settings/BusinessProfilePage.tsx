import { PlaceholderPage } from "@/app/PlaceholderPage";

export function BusinessProfilePage() {
  return <PlaceholderPage title="Business Profile" />;
}
