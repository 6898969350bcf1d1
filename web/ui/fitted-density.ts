import { useLayoutEffect, type RefObject } from "react";

/**
 * How tightly a table is set, roomiest first: its cell padding, then its text size, and
 * at the tightest a document number may be cut short too.
 * The box carries the one chosen as `data-density`, and the table's classes follow it.
 */
export const DENSITIES = ["roomy", "compact", "tight", "tightest"] as const;
export type Density = (typeof DENSITIES)[number];

/**
 * Sets each density in turn, roomiest first, and keeps the first at which the box holds
 * its content without scrolling sideways; the tightest when none does. What fits depends
 * on the values shown, the number of columns and the text size of the desktop, none of
 * which a fixed width can know, so it is measured.
 */
export function fitDensity(apply: (density: Density) => void, fits: () => boolean): Density {
  for (const density of DENSITIES) {
    apply(density);
    if (fits()) return density;
  }
  return DENSITIES[DENSITIES.length - 1];
}

/**
 * Fits the box's density (`fitDensity`) before it is drawn, and again whenever the box
 * or its content changes: a wider window, other rows, another page of the list.
 */
export function useFittedDensity(ref: RefObject<HTMLElement | null>) {
  useLayoutEffect(() => {
    const box = ref.current;
    if (!box) return;
    const fit = () =>
      fitDensity(
        (density) => box.setAttribute("data-density", density),
        () => box.scrollWidth <= box.clientWidth,
      );
    fit();
    const sizes = new ResizeObserver(fit);
    sizes.observe(box);
    if (box.firstElementChild) sizes.observe(box.firstElementChild);
    // Rows replaced by others of the same height leave every size as it was.
    const rows = new MutationObserver(fit);
    rows.observe(box, { childList: true, subtree: true });
    return () => {
      sizes.disconnect();
      rows.disconnect();
    };
  }, [ref]);
}
