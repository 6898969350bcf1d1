import type { ReactNode } from "react";
import { cn } from "./cn";

interface DetailFieldProps {
  label: string;
  value: ReactNode;
  highlight?: boolean;
  className?: string;
  valueClassName?: string;
}

/** A label over a value; nothing at all while the value is empty. A long value wraps
 *  (an unbroken one anywhere) so it stays whole inside its column. */
export function DetailField({ label, value, highlight = false, className, valueClassName }: DetailFieldProps) {
  if (value === null || value === undefined || value === "") return null;
  return (
    <div data-field={label} className={cn("min-w-0", className)}>
      <div className="text-[10px] font-medium uppercase tracking-wide text-muted-foreground">{label}</div>
      <div className={cn("text-sm font-medium [overflow-wrap:anywhere]", highlight && "text-green-600 dark:text-green-400", valueClassName)}>
        {value}
      </div>
    </div>
  );
}
