import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

// Joins class inputs and lets later utility classes win over earlier ones of
// the same kind, so a caller's className overrides a component's defaults.
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}

export type { ClassValue };
