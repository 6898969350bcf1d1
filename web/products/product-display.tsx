// How the catalogue shows types, categories and amounts on its pages.
import { Layers, Package, Wrench, type LucideIcon } from "lucide-react";
import { formatMoney, useBusinessCurrency } from "@/data";
import { cn, lookupStatus, statusBadge, type BadgeVariant } from "@/ui";
import type { CategoryType, ProductTypeFilter } from "./types";

export const PRODUCT_TYPE_FILTERS: readonly ProductTypeFilter[] = ["all", "product", "service", "bundle"];

export const PRODUCT_TYPE_ICONS: Readonly<Record<string, LucideIcon>> = {
  product: Package,
  service: Wrench,
  bundle: Layers,
};

const PRODUCT_TYPE_BADGE: Readonly<Record<string, BadgeVariant>> = {
  product: "default",
  service: "secondary",
  bundle: "outline",
};

export function productTypeBadge(type: string): BadgeVariant {
  return statusBadge(PRODUCT_TYPE_BADGE, type);
}

export const CATEGORY_TYPE_CLASSES: Readonly<Record<CategoryType, string>> = {
  expense: "bg-orange-100 text-orange-800 dark:bg-orange-900 dark:text-orange-200",
  income: "bg-green-100 text-green-800 dark:bg-green-900 dark:text-green-200",
  both: "bg-blue-100 text-blue-800 dark:bg-blue-900 dark:text-blue-200",
};

/** The type's small icon; nothing for "all" or an unknown type. */
export function ProductTypeIcon({ type }: { type: string }) {
  const Icon = lookupStatus(PRODUCT_TYPE_ICONS, type, null);
  return Icon ? <Icon className="size-3" data-icon={type} /> : null;
}

/** A round dot in the category's colour. */
export function ColorDot({ color, className }: { color: string; className?: string }) {
  return <span className={cn("inline-block size-2.5 shrink-0 rounded-full", className)} style={{ backgroundColor: color }} />;
}

/** The business's default currency, the catalogue's. */
export function useCatalogueCurrency(): string {
  return useBusinessCurrency();
}

/** Formats amounts as text in the catalogue's currency. */
export function useCatalogueMoney(): (amount: number) => string {
  const currency = useCatalogueCurrency();
  return (amount) => formatMoney(amount, currency);
}
