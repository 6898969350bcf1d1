import { useCallback, useEffect, useRef, useState } from "react";
import { Controller, useForm, useWatch, type Control } from "react-hook-form";
import { useLocation, useParams } from "react-router";
import {
  FormField,
  FormNumberInput,
  FormPageHeader,
  Input,
  RECORD_PAGE_CLASSES,
  RecordSection,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Textarea,
  useRecordForm,
} from "@/ui";
import { isWorkableAmount } from "@/data";
import { useCategoryOptions, useCreateProduct, useDefaultTaxRate, useProduct, useUpdateProduct } from "./hooks";
import { productPricing } from "./pricing";
import { PricingStrip } from "./pricing-strip";
import { ColorDot, useCatalogueMoney } from "./product-display";
import { PRODUCT_DEFAULTS } from "./repository";
import type { Product, ProductFields } from "./types";

/** The form holds the writable fields; on edit it holds the whole loaded row. */
type ProductFormValues = ProductFields & Partial<Product>;

// A new entry in the form is a service; the repository's own fallback type is "product".
const FORM_DEFAULTS: ProductFormValues = { ...PRODUCT_DEFAULTS, name: "", type: "service", category_id: null, is_archived: 0 };

const TYPE_ITEMS = [
  ["service", "Service"],
  ["product", "Product"],
  ["bundle", "Bundle"],
] as const;

type NumberField = "unit_price" | "cost" | "tax_rate" | "stock_on_hand" | "stock_reorder_point";
type FlagField = "is_tax_inclusive" | "stock_tracked";

export function ProductFormPage() {
  const { id } = useParams();
  const { pathname } = useLocation();
  const editId = id && id !== "new" ? id : undefined;
  // A new path is a new form: nothing typed carries over from another product's form.
  return <ProductForm key={pathname} editId={editId} />;
}

function ProductForm({ editId }: { editId?: string }) {
  const isNew = !editId;
  const money = useCatalogueMoney();
  const { data: loaded, isSuccess: readDone } = useProduct(editId);
  const { data: categories = [] } = useCategoryOptions();
  const { data: defaultTaxRate } = useDefaultTaxRate(isNew);
  const createProduct = useCreateProduct();
  const updateProduct = useUpdateProduct();
  const [reloads, setReloads] = useState(0);

  const { register, control, setValue, handleSubmit, reset } = useForm<ProductFormValues>({ defaultValues: FORM_DEFAULTS });

  const apply = useCallback(
    (product: Product) => {
      reset(product);
      // The selects are made afresh so that they show the loaded values.
      setReloads((n) => n + 1);
    },
    [reset],
  );
  const record = useRecordForm({
    editId,
    loaded,
    readDone,
    apply,
    create: (data: ProductFormValues) => createProduct.mutateAsync(data),
    update: (id, data) => updateProduct.mutateAsync({ id, data }),
    savedPath: (id) => `/products/${id}`,
    texts: { created: "Product created", updated: "Product updated", failed: "Failed to save product" },
  });

  // The business rate, 0 included: a business that is not VAT-registered starts at 0. A
  // rate the user has typed stays, however late the read comes back.
  const rateTyped = useRef(false);
  useEffect(() => {
    if (isNew && typeof defaultTaxRate === "number" && !rateTyped.current) setValue("tax_rate", defaultTaxRate);
  }, [isNew, defaultTaxRate, setValue]);

  const [name, price, cost, rate, inclusive, tracked] = useWatch({
    control,
    name: ["name", "unit_price", "cost", "tax_rate", "is_tax_inclusive", "stock_tracked"],
  });
  // An emptied or unreadable field holds NaN, which the strip counts as 0. A price whose
  // figures cannot be worked out to the cent is refused, and the strip hides as for 0.
  const typed = (value: number) => (Number.isFinite(value) ? value : 0);
  const pricing = productPricing({ unit_price: typed(price), cost: typed(cost), tax_rate: typed(rate), is_tax_inclusive: inclusive });
  const priceRefused = ![pricing.excludingVat, pricing.vat, pricing.includingVat].every(isWorkableAmount);
  const title = isNew ? "New Product / Service" : name || "Edit Product";

  const numberInput = (field: NumberField, limits: { max?: number; step: number }, onInput?: () => void) => (
    <FormNumberInput
      id={`product-${field}`}
      control={control}
      name={field}
      min={0}
      max={limits.max}
      step={limits.step}
      refused={field === "unit_price" && priceRefused}
      onInput={onInput}
    />
  );

  return (
    <form autoComplete="off" onSubmit={handleSubmit(record.save)} className={RECORD_PAGE_CLASSES}>
      <FormPageHeader title={title} submitLabel={isNew ? "Create Product" : "Save Changes"} saving={record.saving} disabled={!record.canSave} />

      <RecordSection title="Product Details">
        <FormField label="Name *" htmlFor="product-name" className="col-span-2">
          {/* Required by the form itself: an empty name blocks the save and takes the focus, with no message. */}
          <Input id="product-name" type="text" {...register("name", { required: true })} />
        </FormField>
        <FormField label="Type" htmlFor="product-type">
          <Controller
            control={control}
            name="type"
            render={({ field }) => (
              <Select key={reloads} value={field.value} onValueChange={field.onChange}>
                <SelectTrigger id="product-type" className="w-full">
                  <SelectValue />
                </SelectTrigger>
                <SelectContent>
                  {TYPE_ITEMS.map(([value, label]) => (
                    <SelectItem key={value} value={value}>
                      {label}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            )}
          />
        </FormField>
        <FormField label="SKU / Code" htmlFor="product-sku">
          <Input id="product-sku" type="text" className="font-mono" {...register("sku")} />
        </FormField>
        <FormField label="Category" htmlFor="product-category">
          <Controller
            control={control}
            name="category_id"
            render={({ field }) => (
              <Select key={reloads} value={field.value ?? ""} onValueChange={field.onChange}>
                {/* A long category name is cut in the box; the title holds it whole. */}
                <SelectTrigger
                  id="product-category"
                  className="w-full"
                  title={categories.find((category) => category.id === field.value)?.name}
                >
                  <SelectValue placeholder="Select category" />
                </SelectTrigger>
                <SelectContent>
                  {categories.map((category) => (
                    <SelectItem key={category.id} value={category.id}>
                      <ColorDot color={category.color_hex} />
                      {category.name}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            )}
          />
        </FormField>
        <FormField label="Unit" htmlFor="product-unit">
          <Input id="product-unit" type="text" placeholder="hour, kg, each…" {...register("unit")} />
        </FormField>
        <FormField label="Description" htmlFor="product-product_description" className="col-span-3">
          <Textarea
            id="product-product_description"
            placeholder="Appears on invoices and quotes…"
            {...register("product_description")}
          />
        </FormField>
      </RecordSection>

      <RecordSection
        title="Pricing"
        footer={!priceRefused && typed(price) > 0 && <PricingStrip pricing={pricing} rate={typed(rate)} money={money} margin={typed(cost) > 0} />}
      >
        <FormField label="Selling Price" htmlFor="product-unit_price">
          {numberInput("unit_price", { step: 0.01 })}
        </FormField>
        <FormField label="Cost Price" htmlFor="product-cost">
          {numberInput("cost", { step: 0.01 })}
        </FormField>
        <FormField label="Tax Rate (%)" htmlFor="product-tax_rate">
          {numberInput("tax_rate", { max: 100, step: 0.5 }, () => (rateTyped.current = true))}
        </FormField>
        <FormField label="Tax Inclusive?" htmlFor="product-is_tax_inclusive">
          <FlagCheckbox name="is_tax_inclusive" control={control} label="Price includes VAT" />
        </FormField>
      </RecordSection>

      <RecordSection
        title="Stock Tracking"
        header={
          <div className="flex items-center justify-between gap-4">
            <span>Stock Tracking</span>
            <span className="normal-case tracking-normal">
              <FlagCheckbox name="stock_tracked" control={control} label="Enable" />
            </span>
          </div>
        }
      >
        {tracked ? (
          <>
            <FormField label="Stock On Hand" htmlFor="product-stock_on_hand">
              {numberInput("stock_on_hand", { step: 0.01 })}
            </FormField>
            <FormField label="Reorder Point" htmlFor="product-stock_reorder_point">
              {numberInput("stock_reorder_point", { step: 0.01 })}
            </FormField>
          </>
        ) : null}
      </RecordSection>
    </form>
  );
}

/** A checkbox whose form value is 1 when ticked and 0 when not. */
function FlagCheckbox({
  name,
  control,
  label,
}: {
  name: FlagField;
  control: Control<ProductFormValues>;
  label: string;
}) {
  return (
    <Controller
      control={control}
      name={name}
      render={({ field }) => (
        <label className="flex h-9 items-center gap-2 text-sm font-medium">
          <input
            id={`product-${name}`}
            type="checkbox"
            name={name}
            checked={Boolean(field.value)}
            onChange={(event) => field.onChange(event.target.checked ? 1 : 0)}
          />
          {label}
        </label>
      )}
    />
  );
}
