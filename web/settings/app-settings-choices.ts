// The settings form's choices: each stored value and how the form names it.
import type { ColorScheme } from "@/data";
import type { Choice } from "./choice-select";

export const COLOR_SCHEMES: readonly Choice<ColorScheme>[] = [
  { value: "system", label: "System" },
  { value: "light", label: "Light" },
  { value: "dark", label: "Dark" },
];

export const FIRST_DAYS: readonly Choice<number>[] = [
  { value: 1, label: "Monday" },
  { value: 0, label: "Sunday" },
];

export const THOUSAND_SEPARATORS: readonly Choice<string>[] = [
  { value: ",", label: "Comma (1,234.56)" },
  { value: ".", label: "Period (1.234,56)" },
  { value: " ", label: "Space (1 234.56)" },
  { value: "", label: "None (1234.56)" },
];

export const DECIMAL_SEPARATORS: readonly Choice<string>[] = [
  { value: ".", label: "Period (1,234.56)" },
  { value: ",", label: "Comma (1.234,56)" },
];

export const PAGE_SIZES: readonly Choice<string>[] = [
  { value: "A4", label: "A4 (210 × 297 mm)" },
  { value: "LETTER", label: "US Letter (8.5 × 11 in)" },
];
