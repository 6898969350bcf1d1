import { PlaceholderPage } from "@/app/PlaceholderPage";

export function ProductFormPage() {
  return <PlaceholderPage title="Products & Services" />;
}
