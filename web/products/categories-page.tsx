import { PlaceholderPage } from "@/app/placeholder-page";

export function CategoriesPage() {
  return <PlaceholderPage title="Categories" />;
}
