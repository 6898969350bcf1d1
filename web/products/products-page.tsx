import { useNavigate } from "react-router";
import { Badge, ListPage, ListRow, Money, TextCell, cn, useListPage, type ListColumn } from "@/ui";
import { useProducts } from "./hooks";
import { isLowStock } from "./pricing";
import { ColorDot, PRODUCT_TYPE_FILTERS, ProductTypeIcon, useCatalogueCurrency } from "./product-display";

const COLUMNS: ListColumn[] = [
  // The three text columns share the width the others leave and, in a narrow window,
  // give it up together.
  { label: "Name", className: "w-[55%]" },
  { label: "SKU", className: "w-[15%]" },
  { label: "Type" },
  { label: "Selling Price", align: "right" },
  { label: "Cost", align: "right" },
  { label: "Stock", align: "right" },
  { label: "Category", className: "w-[30%]" },
];

export function ProductsPage() {
  const navigate = useNavigate();
  const currency = useCatalogueCurrency();
  const list = useListPage(useProducts, "all");

  return (
    <ListPage
      list={list}
      searchPlaceholder="Search products & services…"
      filterTabs={{
        filters: PRODUCT_TYPE_FILTERS,
        label: (filter) => (filter === "all" ? "All" : filter),
        icon: (filter) => <ProductTypeIcon type={filter} />,
      }}
      newRecord={{ label: "New Product", onClick: () => navigate("/products/new") }}
      toolbarWraps={false}
      columns={COLUMNS}
      emptyText="No products found"
    >
      {list.rows.map((product) => {
        const low = isLowStock(product);
        return (
          <ListRow
            key={product.id}
            data-product-id={product.id}
            className="even:bg-muted/20"
            onOpen={() => navigate(`/products/${product.id}`)}
          >
            <TextCell text={product.name} className="font-medium" />
            <TextCell text={product.sku} className="font-mono text-xs text-muted-foreground" />
            <td className="whitespace-nowrap py-2">
              <Badge variant="outline" className="capitalize">
                <ProductTypeIcon type={product.type} />
                {product.type}
              </Badge>
            </td>
            <td data-col="price" className="whitespace-nowrap py-2 text-right tabular-nums">
              <Money amount={product.unit_price} currency={currency} />
            </td>
            <td data-col="cost" className="whitespace-nowrap py-2 text-right tabular-nums text-muted-foreground">
              <Money amount={product.cost} currency={currency} />
            </td>
            <td data-col="stock" data-low-stock={low ? "" : undefined} className="whitespace-nowrap py-2 text-right tabular-nums">
              {product.stock_tracked ? (
                <span className={cn(low && "font-semibold text-destructive")}>{product.stock_on_hand}</span>
              ) : (
                <span className="text-muted-foreground">—</span>
              )}
            </td>
            <TextCell text={product.category_name}>
              {product.category_name !== null ? (
                <span className="flex min-w-0 items-center gap-2">
                  {product.category_color && <ColorDot color={product.category_color} />}
                  <span className="min-w-0 truncate text-muted-foreground">{product.category_name}</span>
                </span>
              ) : (
                "—"
              )}
            </TextCell>
          </ListRow>
        );
      })}
    </ListPage>
  );
}
