import type { ReactNode } from "react";
import { cn } from "./cn";

interface ReadOnlyFieldProps {
  label: string;
  value?: ReactNode;
  className?: string;
  /** At least 5rem high, keeping the value's line breaks. */
  tall?: boolean;
}

/** A label over a bordered value box; an empty value shows a muted dash. A long value
 *  wraps, an unbroken one anywhere, so it is shown whole inside its box. */
export function ReadOnlyField({ label, value, className, tall = false }: ReadOnlyFieldProps) {
  const empty = value === null || value === undefined || value === "";
  return (
    <div data-slot="read-only-field" className={cn("flex min-w-0 flex-col gap-1", className)}>
      <span className="text-[10px] font-medium uppercase tracking-wider text-muted-foreground">{label}</span>
      <div
        data-slot="read-only-field-value"
        className={cn(
          "rounded-md border bg-muted/30 px-2.5 py-1.5 text-sm [overflow-wrap:anywhere]",
          tall ? "min-h-20 whitespace-pre-wrap" : "min-h-8",
          empty && "text-muted-foreground",
        )}
      >
        {empty ? "—" : value}
      </div>
    </div>
  );
}
