import type { ReactNode } from "react";
import { cn } from "./cn";

/** The band heading a card section; shows whatever it is given (a title, or a title with controls). */
export function SectionHeader({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <div
      data-slot="section-header"
      className={cn(
        "border-y bg-muted/50 px-4 py-1.5 text-[11px] font-semibold uppercase tracking-wider text-muted-foreground",
        className,
      )}
    >
      {children}
    </div>
  );
}
