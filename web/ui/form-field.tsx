import type { ReactNode } from "react";
import { cn } from "./cn";
import { Label } from "./label";

interface FormFieldProps {
  label: string;
  /** The `id` of the wrapped control, so the label names it. */
  htmlFor?: string;
  className?: string;
  /** Classes for the label; they win over its defaults. */
  labelClassName?: string;
  children: ReactNode;
}

/** A small upper-case label above the control it wraps. */
export function FormField({ label, htmlFor, className, labelClassName, children }: FormFieldProps) {
  return (
    <div className={cn("flex min-w-0 flex-col gap-1", className)}>
      <Label htmlFor={htmlFor} className={cn("text-[10px] uppercase tracking-wide text-muted-foreground", labelClassName)}>
        {label}
      </Label>
      {children}
    </div>
  );
}
