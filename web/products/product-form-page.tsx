import { PlaceholderPage } from "@/app/placeholder-page";

export function ProductFormPage() {
  return <PlaceholderPage title="Products & Services" />;
}
