// The reads behind the product and contact pickers of the document forms.
import { useQuery } from "@tanstack/react-query";
import { pickerKeys, selectRows } from "@/data";

export interface ProductOption {
  id: string;
  name: string;
  sku: string;
  unit_price: number;
  unit: string;
  tax_rate: number;
  /** As stored: 0 or 1. */
  is_tax_inclusive: number;
  item_description: string;
}

export interface ContactOption {
  id: string;
  display_name: string;
  company_name: string;
  email: string;
}

export function listProductOptions(): Promise<ProductOption[]> {
  return selectRows<ProductOption>(
    "SELECT id, name, sku, unit_price, unit, tax_rate, is_tax_inclusive, product_description as item_description FROM products WHERE is_archived = 0 ORDER BY name COLLATE NOCASE",
  );
}

/** With a role, that role's contacts and those of role 'both'. */
export function listContactOptions(role?: string): Promise<ContactOption[]> {
  if (role) {
    return selectRows<ContactOption>(
      "SELECT id, display_name, company_name, email FROM contacts WHERE is_archived = 0 AND (role = ? OR role = 'both') ORDER BY display_name COLLATE NOCASE",
      [role],
    );
  }
  return selectRows<ContactOption>(
    "SELECT id, display_name, company_name, email FROM contacts WHERE is_archived = 0 ORDER BY display_name COLLATE NOCASE",
  );
}

export function useProductOptions() {
  return useQuery({ queryKey: pickerKeys.products, queryFn: listProductOptions });
}

export function useContactOptions(role?: string) {
  return useQuery({ queryKey: pickerKeys.contactsOf(role), queryFn: () => listContactOptions(role) });
}
