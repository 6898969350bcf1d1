import type { ReactNode } from "react";
import { cn } from "./cn";
import { Label } from "./label";

interface FormFieldProps {
  label: string;
  /** The `id` of the wrapped control, so the label names it. */
  htmlFor?: string;
  className?: string;
  children: ReactNode;
}

/** A small upper-case label above the control it wraps. */
export function FormField({ label, htmlFor, className, children }: FormFieldProps) {
  return (
    <div className={cn("flex min-w-0 flex-col gap-1", className)}>
      <Label htmlFor={htmlFor} className="text-[10px] uppercase tracking-wide text-muted-foreground">
        {label}
      </Label>
      {children}
    </div>
  );
}
