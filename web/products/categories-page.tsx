import { Badge, Card, cn } from "@/ui";
import { useCategories } from "./hooks";
import { CATEGORY_TYPE_CLASSES, ColorDot } from "./product-display";

const COLUMNS = ["Name", "Type", "System", "Order"] as const;

/** "1 category", "19 categories". */
export function categoryCountText(count: number): string {
  return `${count} categor${count === 1 ? "y" : "ies"}`;
}

export function CategoriesPage() {
  const { data, isLoading } = useCategories();
  const categories = data ?? [];

  const message = (text: string) => (
    <tr>
      <td colSpan={COLUMNS.length} className="px-4 py-6 text-center text-muted-foreground">
        {text}
      </td>
    </tr>
  );

  return (
    <div className="mx-auto flex w-full max-w-5xl flex-col gap-3 p-6">
      <p data-caption className="min-h-5 text-sm text-muted-foreground">
        {!isLoading && `${categoryCountText(categories.length)} · System categories are read-only`}
      </p>
      <Card className="gap-0 overflow-hidden py-0">
        <table className="w-full border-collapse text-sm">
          <thead className="bg-muted">
            <tr className="text-left text-[10px] font-semibold uppercase tracking-wider text-muted-foreground">
              {COLUMNS.map((column) => (
                <th key={column} className={cn("px-4 py-2 font-semibold", column === "Order" && "text-right")}>
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {isLoading
              ? message("Loading…")
              : categories.length === 0
                ? message("No categories found")
                : categories.map((category) => (
                    <tr key={category.id} data-category-id={category.id} className="border-b even:bg-muted/20">
                      <td className="px-4 py-2">
                        <span className="flex items-center gap-2">
                          <ColorDot color={category.color_hex} />
                          {category.name}
                        </span>
                      </td>
                      <td className="px-4 py-2">
                        <span className={cn("rounded-full px-2 py-0.5 text-xs font-medium lowercase", CATEGORY_TYPE_CLASSES[category.type])}>
                          {category.type}
                        </span>
                      </td>
                      <td className="px-4 py-2">
                        {category.is_system ? <Badge variant="secondary">System</Badge> : <Badge variant="outline">Custom</Badge>}
                      </td>
                      <td className="px-4 py-2 text-right tabular-nums text-muted-foreground">{category.sort_order}</td>
                    </tr>
                  ))}
          </tbody>
        </table>
      </Card>
    </div>
  );
}
