import { useNavigate } from "react-router";
import { Plus } from "lucide-react";
import { Badge, Button, FilterTabs, ListPage, SearchField, cn, useFollowTotal, usePageFilter, usePagination, type ListColumn } from "@/ui";
import { useProducts } from "./hooks";
import { isLowStock } from "./pricing";
import { ColorDot, PRODUCT_TYPE_FILTERS, ProductTypeIcon, useCatalogueMoney } from "./product-display";
import type { ProductTypeFilter } from "./types";

const PAGE_SIZE = 25;
const COLUMNS: ListColumn[] = [
  { label: "Name" },
  { label: "SKU" },
  { label: "Type" },
  { label: "Selling Price", align: "right" },
  { label: "Cost", align: "right" },
  { label: "Stock", align: "right" },
  { label: "Category" },
];

export function ProductsPage() {
  const navigate = useNavigate();
  const money = useCatalogueMoney();
  const pagination = usePagination();
  const [type, setType] = usePageFilter<ProductTypeFilter>("all", pagination);
  const [search, setSearch] = usePageFilter("", pagination);
  const { data, isLoading } = useProducts(type, pagination.page, PAGE_SIZE, search || undefined);
  useFollowTotal(pagination, data);
  const rows = data?.data ?? [];

  return (
    <ListPage
      toolbarWraps={false}
      toolbar={
        <>
          <SearchField value={search} placeholder="Search products & services…" onValueChange={setSearch} />
          <FilterTabs
            value={type}
            filters={PRODUCT_TYPE_FILTERS}
            label={(filter) => (filter === "all" ? "All" : filter)}
            icon={(filter) => <ProductTypeIcon type={filter} />}
            onValueChange={setType}
          />
          <Button size="sm" className="ml-auto h-7 text-xs" onClick={() => navigate("/products/new")}>
            <Plus className="size-3.5" />
            New Product
          </Button>
        </>
      }
      columns={COLUMNS}
      isLoading={isLoading}
      emptyText="No products found"
      pagination={pagination}
    >
      {rows.map((product) => {
        const low = isLowStock(product);
        return (
          <tr
            key={product.id}
            data-product-id={product.id}
            className="cursor-pointer border-b even:bg-muted/20 hover:bg-accent/50"
            onClick={() => navigate(`/products/${product.id}`)}
          >
            <td className="px-4 py-2 font-medium">{product.name}</td>
            <td className="px-4 py-2 font-mono text-xs text-muted-foreground">{product.sku}</td>
            <td className="px-4 py-2">
              <Badge variant="outline" className="capitalize">
                <ProductTypeIcon type={product.type} />
                {product.type}
              </Badge>
            </td>
            <td data-col="price" className="px-4 py-2 text-right tabular-nums">
              {money(product.unit_price)}
            </td>
            <td data-col="cost" className="px-4 py-2 text-right tabular-nums text-muted-foreground">
              {money(product.cost)}
            </td>
            <td data-col="stock" data-low-stock={low ? "" : undefined} className="px-4 py-2 text-right tabular-nums">
              {product.stock_tracked ? (
                <span className={cn(low && "font-semibold text-destructive")}>{product.stock_on_hand}</span>
              ) : (
                <span className="text-muted-foreground">—</span>
              )}
            </td>
            <td className="px-4 py-2">
              {product.category_name !== null ? (
                <span className="flex items-center gap-2">
                  {product.category_color && <ColorDot color={product.category_color} />}
                  <span className="text-muted-foreground">{product.category_name}</span>
                </span>
              ) : (
                "—"
              )}
            </td>
          </tr>
        );
      })}
    </ListPage>
  );
}
