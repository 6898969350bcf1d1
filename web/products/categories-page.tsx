import { PlaceholderPage } from "@/ui";

export function CategoriesPage() {
  return <PlaceholderPage title="Categories" />;
}
