import { useState } from "react";
import { CheckIcon, ChevronsUpDownIcon } from "lucide-react";
import { formatMoney, useBusinessProfile } from "@/data";
import {
  Button,
  Command,
  CommandEmpty,
  CommandGroup,
  CommandInput,
  CommandItem,
  CommandList,
  Popover,
  PopoverContent,
  PopoverTrigger,
  cn,
} from "@/ui";
import { useProductOptions, type ProductOption } from "./pickerOptions";

interface ProductPickerProps {
  value: string | null;
  /** The chosen product, or null for "Remove product link". */
  onChange: (product: ProductOption | null) => void;
  placeholder?: string;
}

export function ProductPicker({ value, onChange, placeholder = "Select product…" }: ProductPickerProps) {
  const [open, setOpen] = useState(false);
  const options = useProductOptions().data ?? [];
  const profile = useBusinessProfile().data;
  const currency = profile?.default_currency ?? "ZAR";
  const selected = value ? options.find((o) => o.id === value) : undefined;

  const choose = (product: ProductOption | null) => {
    onChange(product);
    setOpen(false);
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button
          type="button"
          variant="ghost"
          size="sm"
          role="combobox"
          aria-expanded={open}
          data-picker="product"
          className="h-7 w-full justify-between gap-1 px-1.5 text-xs font-normal"
        >
          <span className={cn("truncate", !selected && "text-muted-foreground")}>
            {selected ? selected.name : placeholder}
          </span>
          <ChevronsUpDownIcon className="size-3 opacity-50" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-72 p-0" align="start">
        <Command>
          <CommandInput placeholder="Search products…" />
          <CommandList>
            <CommandEmpty>No products found.</CommandEmpty>
            <CommandGroup>
              {value && (
                <CommandItem value="Remove product link" onSelect={() => choose(null)} className="text-muted-foreground">
                  Remove product link
                </CommandItem>
              )}
              {options.map((option) => (
                <CommandItem key={option.id} value={`${option.name} ${option.sku}`} onSelect={() => choose(option)}>
                  <CheckIcon className={cn("size-4", option.id === value ? "opacity-100" : "opacity-0")} />
                  <div className="flex min-w-0 flex-col">
                    <span className="truncate">{option.name}</span>
                    <span className="text-xs text-muted-foreground">
                      {formatMoney(option.unit_price, currency)}
                      {option.unit ? ` / ${option.unit}` : ""}
                    </span>
                  </div>
                </CommandItem>
              ))}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
