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

export function ProductPicker({ value, onChange, placeholder = "Select product…", label }: ProductPickerProps) {
  const options = useProductOptions().data ?? [];
  const currency = useBusinessCurrency();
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
