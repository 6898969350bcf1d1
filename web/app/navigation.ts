// The sidebar's sections and the header's page titles.
import {
  Building2,
  FileText,
  LayoutDashboard,
  Package,
  Quote,
  Receipt,
  Settings,
  ShoppingCart,
  Tag,
  Truck,
  Users,
  type LucideProps,
} from "lucide-react";
import type { ComponentType } from "react";

export interface NavItem {
  label: string;
  to: string;
  icon: ComponentType<LucideProps>;
}

export interface NavSection {
  title?: string;
  /** Shown only while the advanced-features setting is on. */
  advanced?: boolean;
  items: NavItem[];
}

export const NAV_SECTIONS: readonly NavSection[] = [
  { items: [{ label: "Dashboard", to: "/", icon: LayoutDashboard }] },
  {
    title: "Sales",
    items: [
      { label: "Invoices", to: "/invoices", icon: FileText },
      { label: "Quotes", to: "/quotes", icon: Quote },
      { label: "Customers", to: "/customers", icon: Users },
    ],
  },
  {
    title: "Purchasing",
    advanced: true,
    items: [
      { label: "Purchase Orders", to: "/purchase-orders", icon: ShoppingCart },
      { label: "Suppliers", to: "/suppliers", icon: Truck },
      { label: "Expenses", to: "/expenses", icon: Receipt },
    ],
  },
  {
    title: "Catalog",
    advanced: true,
    items: [
      { label: "Products & Services", to: "/products", icon: Package },
      { label: "Categories", to: "/categories", icon: Tag },
    ],
  },
  {
    title: "Settings",
    items: [
      { label: "Business Profile", to: "/settings/business-profile", icon: Building2 },
      { label: "App Settings", to: "/settings/app", icon: Settings },
    ],
  },
];

export function visibleSections(showAdvanced: boolean): NavSection[] {
  return NAV_SECTIONS.filter((section) => showAdvanced || !section.advanced);
}

/** The dashboard is active only at "/"; any other item on its path and everything below it. */
export function isNavItemActive(to: string, pathname: string): boolean {
  return to === "/" ? pathname === "/" : pathname.startsWith(to);
}

export const PAGE_TITLES: Readonly<Record<string, string>> = {
  "/": "Dashboard",
  "/invoices": "Invoices",
  "/quotes": "Quotes",
  "/customers": "Customers",
  "/purchase-orders": "Purchase Orders",
  "/suppliers": "Suppliers",
  "/expenses": "Expenses",
  "/products": "Products & Services",
  "/categories": "Categories",
  "/settings/business-profile": "Business Profile",
  "/settings/app": "App Settings",
};

export const SECTION_TITLES: Readonly<Record<string, string>> = {
  "/invoices": "Invoices",
  "/quotes": "Quotes",
  "/customers": "Customers",
  "/suppliers": "Suppliers",
  "/purchase-orders": "Purchase Orders",
  "/expenses": "Expenses",
  "/products": "Products & Services",
};

const FALLBACK_TITLE = "Zell";

export function getPageTitle(pathname: string): { title: string } {
  if (Object.hasOwn(PAGE_TITLES, pathname)) return { title: PAGE_TITLES[pathname] };
  const sectionKey = `/${pathname.split("/")[1] ?? ""}`;
  const section = Object.hasOwn(SECTION_TITLES, sectionKey) ? SECTION_TITLES[sectionKey] : FALLBACK_TITLE;
  if (pathname.endsWith("/new")) return { title: `New — ${section}` };
  if (pathname.endsWith("/edit")) return { title: `Edit — ${section}` };
  return { title: section };
}
