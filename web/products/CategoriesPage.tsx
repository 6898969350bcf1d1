import { PlaceholderPage } from "@/app/PlaceholderPage";

export function CategoriesPage() {
  return <PlaceholderPage title="Categories" />;
}
