import { PlaceholderPage } from "@/ui";

export function ProductFormPage() {
  return <PlaceholderPage title="Products & Services" />;
}
