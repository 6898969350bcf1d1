import { useParams } from "react-router";
import { Badge, CenteredText, DetailPageHeader, Money, RECORD_PAGE_CLASSES, ReadOnlyField, RecordSection, cn } from "@/ui";
import { useCategories, useProduct } from "./hooks";
import { formatMargin, isLowStock, marginClass, productPricing } from "./pricing";
import { ColorDot, productTypeBadge, useCatalogueCurrency, useCatalogueMoney } from "./product-display";
import { PricingStrip } from "./pricing-strip";

export function ProductDetailPage() {
  const { id } = useParams();
  const { data: product, isLoading } = useProduct(id);
  const { data: categories } = useCategories();
  const money = useCatalogueMoney();
  const currency = useCatalogueCurrency();

  if (isLoading) return <CenteredText>Loading…</CenteredText>;
  if (!product) return <CenteredText>Product not found</CenteredText>;

  const category = categories?.find((c) => c.id === product.category_id);
  const pricing = productPricing(product);
  const low = isLowStock(product);
  const withUnit = (value: number) => `${value} ${product.unit}`.trim();

  return (
    <div className={RECORD_PAGE_CLASSES}>
      <DetailPageHeader
        backTo="/products"
        backLabel="Products"
        title={product.name}
        details={
          <>
            {product.sku && <span className="font-mono">{product.sku}</span>}
            <span data-price-including-vat><Money amount={pricing.includingVat} currency={currency} /></span>
          </>
        }
        badges={
          <Badge variant={productTypeBadge(product.type)} className="capitalize">
            {product.type}
          </Badge>
        }
        archived={Boolean(product.is_archived)}
        editTo={`/products/${product.id}/edit`}
      />

      <RecordSection title="Product Details">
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
      </RecordSection>

      <RecordSection title="Pricing" footer={product.unit_price > 0 && <PricingStrip pricing={pricing} rate={product.tax_rate} inclusive={product.is_tax_inclusive} money={money} />}>
        <ReadOnlyField label="Selling Price" value={<Money amount={product.unit_price} currency={currency} />} />
        <ReadOnlyField label="Cost Price" value={product.cost > 0 ? <Money amount={product.cost} currency={currency} /> : null} />
        <ReadOnlyField label="Tax Rate" value={`${product.tax_rate}%`} />
        <ReadOnlyField
          label="Margin"
          value={pricing.margin === null ? null : <span className={marginClass(pricing.margin)}>{formatMargin(pricing.margin)}</span>}
        />
      </RecordSection>

      {product.stock_tracked ? (
        <RecordSection title="Stock">
          <ReadOnlyField label="Stock On Hand" value={<span className={cn(low && "font-semibold text-destructive")}>{withUnit(product.stock_on_hand)}</span>} />
          <ReadOnlyField label="Reorder Point" value={withUnit(product.stock_reorder_point)} />
          {low && (
            <div className="flex items-end pb-1.5">
              <Badge variant="destructive">Low Stock</Badge>
            </div>
          )}
        </RecordSection>
      ) : null}
    </div>
  );
}
