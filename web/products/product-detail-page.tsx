import type { ReactNode } from "react";
import { Link, useParams } from "react-router";
import { ArrowLeft, SquarePen } from "lucide-react";
import { Badge, Button, Card, CardContent, CenteredText, ReadOnlyField, SectionHeader, cn } from "@/ui";
import { useCategories, useProduct } from "./hooks";
import { formatMargin, isLowStock, marginClass, productPricing } from "./pricing";
import { ColorDot, productTypeBadge, useCatalogueMoney } from "./product-display";
import { PricingStrip } from "./pricing-strip";

export function ProductDetailPage() {
  const { id } = useParams();
  const { data: product, isLoading } = useProduct(id);
  const { data: categories } = useCategories();
  const money = useCatalogueMoney();

  if (isLoading) return <CenteredText>Loading…</CenteredText>;
  if (!product) return <CenteredText>Product not found</CenteredText>;

  const category = categories?.find((c) => c.id === product.category_id);
  const pricing = productPricing(product);
  const low = isLowStock(product);
  const withUnit = (value: number) => `${value} ${product.unit}`.trim();

  return (
    <div className="mx-auto flex w-full max-w-6xl flex-col gap-4 p-6">
      <Link to="/products" className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground">
        <ArrowLeft className="size-4" />
        Products
      </Link>

      <Card className="py-4">
        <CardContent className="flex items-center justify-between gap-4">
          <div className="min-w-0">
            <h1 className="truncate text-xl font-semibold">{product.name}</h1>
            <div className="mt-1 flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
              {product.sku && <span className="font-mono">{product.sku}</span>}
              <span data-price-including-vat>{money(pricing.includingVat)}</span>
            </div>
          </div>
          <div className="flex shrink-0 items-center gap-2">
            <Badge variant={productTypeBadge(product.type)} className="capitalize">
              {product.type}
            </Badge>
            {product.is_archived ? <Badge variant="secondary">Archived</Badge> : <Badge variant="default">Active</Badge>}
            <Button variant="outline" size="sm" className="h-7 text-xs" asChild>
              <Link to={`/products/${product.id}/edit`}>
                <SquarePen className="size-3.5" />
                Edit
              </Link>
            </Button>
          </div>
        </CardContent>
      </Card>

      <DetailSection title="Product Details">
        <ReadOnlyField label="Name" value={product.name} className="col-span-2" />
        <ReadOnlyField label="SKU / Code" value={product.sku ? <span className="font-mono">{product.sku}</span> : null} />
        <ReadOnlyField label="Type" value={<span className="capitalize">{product.type}</span>} />
        <ReadOnlyField
          label="Category"
          value={
            category ? (
              <span className="flex items-center gap-2">
                <ColorDot color={category.color_hex} />
                {category.name}
              </span>
            ) : null
          }
        />
        <ReadOnlyField label="Unit" value={product.unit} />
        <ReadOnlyField label="Tax Inclusive?" value={product.is_tax_inclusive ? "Yes" : "No"} />
        <ReadOnlyField label="Description" value={product.product_description} className="col-span-4" tall />
      </DetailSection>

      <DetailSection title="Pricing" footer={product.unit_price > 0 && <PricingStrip pricing={pricing} rate={product.tax_rate} inclusive={product.is_tax_inclusive} money={money} />}>
        <ReadOnlyField label="Selling Price" value={money(product.unit_price)} />
        <ReadOnlyField label="Cost Price" value={product.cost > 0 ? money(product.cost) : null} />
        <ReadOnlyField label="Tax Rate" value={`${product.tax_rate}%`} />
        <ReadOnlyField
          label="Margin"
          value={pricing.margin === null ? null : <span className={marginClass(pricing.margin)}>{formatMargin(pricing.margin)}</span>}
        />
      </DetailSection>

      {product.stock_tracked ? (
        <DetailSection title="Stock">
          <ReadOnlyField label="Stock On Hand" value={<span className={cn(low && "font-semibold text-destructive")}>{withUnit(product.stock_on_hand)}</span>} />
          <ReadOnlyField label="Reorder Point" value={withUnit(product.stock_reorder_point)} />
          {low && (
            <div className="flex items-end pb-1.5">
              <Badge variant="destructive">Low Stock</Badge>
            </div>
          )}
        </DetailSection>
      ) : null}
    </div>
  );
}

function DetailSection({ title, footer, children }: { title: string; footer?: ReactNode; children: ReactNode }) {
  return (
    <Card className="gap-0 overflow-hidden py-0" data-section={title}>
      <SectionHeader>{title}</SectionHeader>
      <div className="grid grid-cols-4 gap-3 p-4">{children}</div>
      {footer}
    </Card>
  );
}
