import { PlaceholderPage } from "@/app/placeholder-page";

export function BusinessProfilePage() {
  return <PlaceholderPage title="Business Profile" />;
}
