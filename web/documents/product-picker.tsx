import { useBusinessCurrency } from "@/data";
import { Money, OptionPicker } from "@/ui";
import { useProductOptions, type ProductOption } from "./picker-options";

interface ProductPickerProps {
  value: string | null;
  /** The chosen product, or null for "Remove product link". */
  onChange: (product: ProductOption | null) => void;
  placeholder?: string;
  /** Its name, where no `<label>` gives one (each line of the editor). */
  label?: string;
}

const NO_OPTIONS: readonly ProductOption[] = [];

/** A product picker that reads the catalogue and the business currency itself. */
export function ProductPicker(props: ProductPickerProps) {
  const options = useProductOptions().data ?? NO_OPTIONS;
  const currency = useBusinessCurrency();
  return <ProductOptionPicker {...props} options={options} currency={currency} />;
}

/**
 * The picker over options read once for many pickers (every line of an editor), with
 * the currency their prices are shown in.
 */
export function ProductOptionPicker({
  options,
  currency,
  value,
  onChange,
  placeholder = "Select product…",
  label,
}: ProductPickerProps & { options: readonly ProductOption[]; currency: string }) {
  return (
    <OptionPicker<ProductOption>
      options={options}
      value={value}
      onChoose={onChange}
      placeholder={placeholder}
      selectedText={(option) => option.name}
      searchText={(option) => `${option.name} ${option.sku}`}
      renderOption={(option) => (
        <>
          <span className="truncate">{option.name}</span>
          <span className="text-xs text-muted-foreground">
            <Money amount={option.unit_price} currency={currency} />
            {option.unit ? ` / ${option.unit}` : ""}
          </span>
        </>
      )}
      searchPlaceholder="Search products…"
      emptyText="No products found."
      clearText="Remove product link"
      name="product"
      triggerLabel={label}
      listLabel="Choose a product"
      triggerVariant="ghost"
      triggerSize="sm"
      triggerClassName="h-7 w-full justify-between gap-1 px-1.5 text-xs font-normal"
      chevronClassName="size-3 opacity-50"
      contentClassName="w-72 p-0"
    />
  );
}
