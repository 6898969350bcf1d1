import { describe, expect, it } from "vitest";
import { cn } from "./cn";

describe("cn", () => {
  it.each([
    // [inputs, expected]
    [["h-9 px-4", "h-7"], "px-4 h-7"],
    [["px-3", "p-0"], "p-0"],
    [["bg-primary text-primary-foreground", "bg-destructive"], "text-primary-foreground bg-destructive"],
    [["text-sm", "text-[10px]"], "text-[10px]"],
    [["rounded-md", "rounded-xl"], "rounded-xl"],
    [["size-9", "size-6 p-0"], "size-6 p-0"],
    // The theme's colour names must not be taken for font sizes, and vice versa.
    [["text-xs text-muted-foreground"], "text-xs text-muted-foreground"],
    [["text-muted-foreground", "text-destructive"], "text-destructive"],
    // Same property under different conditions does not conflict.
    [["bg-primary hover:bg-primary/90", "dark:bg-destructive/60"], "bg-primary hover:bg-primary/90 dark:bg-destructive/60"],
    [["text-base md:text-sm", "md:text-xs"], "text-base md:text-xs"],
    [["hover:bg-accent", "hover:bg-secondary"], "hover:bg-secondary"],
    // Skipped inputs and records of flags.
    [["a", "", false, null, undefined, ["b", { c: true, d: false }]], "a b c"],
  ] as const)("cn(%j) = %j", (inputs, expected) => {
    expect(cn(...(inputs as unknown as string[]))).toBe(expected);
  });
});
