import { ChevronRight } from "lucide-react";
import { Link, useLocation } from "react-router";
import { useAppSettings, type AppSettings } from "@/data";
import { cn } from "@/ui";
import { isNavItemActive, visibleSections, type NavItem } from "./navigation";

const PRODUCT_NAME = "Vantrel";
const VERSION_TEXT = "Vantrel v1.0.0";

// No row (still loading, failed or missing) counts as off.
const selectShowAdvanced = (row: AppSettings | null): boolean => Boolean(row?.show_advanced_features);

// For assistive technology the link is the current page on its own path and below it.
function isCurrentPage(to: string, pathname: string): boolean {
  if (to === "/") return pathname === "/";
  return pathname === to || pathname.startsWith(`${to}/`);
}

function SidebarItem({ item, pathname }: { item: NavItem; pathname: string }) {
  const active = isNavItemActive(item.to, pathname);
  const Icon = item.icon;
  return (
    <Link
      to={item.to}
      data-active={active ? "true" : undefined}
      aria-current={isCurrentPage(item.to, pathname) ? "page" : undefined}
      className={cn(
        "mx-2 flex items-center gap-2.5 rounded-md px-3 py-2 text-sm font-medium transition-colors",
        active
          ? "bg-primary/15 text-primary"
          : "text-sidebar-foreground/60 hover:bg-sidebar-accent hover:text-sidebar-foreground",
      )}
    >
      <Icon className="size-4 shrink-0" />
      <span className="flex-1 truncate">{item.label}</span>
      {active && <ChevronRight className="size-3 opacity-50" />}
    </Link>
  );
}

export function AppSidebar() {
  const { pathname } = useLocation();
  const { data: showAdvanced = false } = useAppSettings({ select: selectShowAdvanced });
  return (
    <aside className="flex h-full w-56 shrink-0 select-none flex-col border-r border-sidebar-border bg-sidebar text-sidebar-foreground">
      <div className="flex h-14 items-center gap-2.5 border-b border-sidebar-border px-4">
        <div className="flex size-7 items-center justify-center rounded-md bg-sidebar-primary text-sm font-bold text-sidebar-primary-foreground">
          {PRODUCT_NAME[0]}
        </div>
        <span className="font-display text-sm font-semibold tracking-tight">
          {PRODUCT_NAME}
        </span>
      </div>
      <nav className="flex-1 overflow-y-auto py-2">
        {visibleSections(showAdvanced).map((section, index) => (
          <div key={section.title ?? index} className="mb-1" data-section={section.title ?? ""}>
            {section.title && (
              <div className="px-4 pt-3 pb-1 font-mono text-[10px] font-semibold uppercase tracking-widest text-sidebar-foreground/40">
                {section.title}
              </div>
            )}
            {section.items.map((item) => (
              <SidebarItem key={item.to} item={item} pathname={pathname} />
            ))}
          </div>
        ))}
      </nav>
      <div className="border-t border-sidebar-border px-4 py-3 text-[10px] text-sidebar-foreground/40">
        {VERSION_TEXT}
      </div>
    </aside>
  );
}
