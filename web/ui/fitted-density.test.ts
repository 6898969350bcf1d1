import { describe, expect, it } from "vitest";
import { fitDensity, type Density } from "./fitted-density";

/** A table whose width at each density is given, in a box of the given width. */
function fitIn(boxWidth: number, widths: Record<Density, number>) {
  const applied: Density[] = [];
  const chosen = fitDensity(
    (density) => applied.push(density),
    () => widths[applied[applied.length - 1]] <= boxWidth,
  );
  return { chosen, applied, left: applied[applied.length - 1] };
}

describe("fitDensity", () => {
  // The invoice list's widths with seven-figure amounts: 960 px is a box of 688 px, 800 px one of 528.
  const INVOICES = { roomy: 746, compact: 690, tight: 601, tightest: 515 };
  it.each<[string, number, Record<Density, number>, Density, Density[]]>([
    ["a wide window keeps the roomy table", 1008, INVOICES, "roomy", ["roomy"]],
    ["exactly as wide as the box fits", 746, INVOICES, "roomy", ["roomy"]],
    ["a little narrower takes the compact padding", 700, INVOICES, "compact", ["roomy", "compact"]],
    ["half a 1920 screen takes the tight table", 688, INVOICES, "tight", ["roomy", "compact", "tight"]],
    ["800 px takes the tightest", 528, INVOICES, "tightest", ["roomy", "compact", "tight", "tightest"]],
    // Nothing fits: the tightest is the least sideways scrolling there is.
    ["a box narrower than the tightest table", 500, INVOICES, "tightest", ["roomy", "compact", "tight", "tightest"]],
  ])("%s", (_what, box, widths, chosen, applied) => {
    const result = fitIn(box, widths);
    expect(result.chosen).toBe(chosen);
    expect(result.applied).toEqual(applied);
    // What the box is left with is what was chosen.
    expect(result.left).toBe(chosen);
  });
});
