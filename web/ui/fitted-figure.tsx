// A large figure that never runs out of its box: it keeps its full size while its text
// fits the box's width and shrinks with it beyond, on one line, never cut. The size
// comes from the box's width (a container query unit) over the width its characters
// take, so it follows every resize and needs no measuring.
import type { HTMLAttributes, ReactNode } from "react";
import { cn } from "./cn";

// The widths of a figure's characters in ems of the bold face, a little above those
// measured in it: digits of equal width (0.65), a currency symbol (up to 0.68), and the
// narrow separators, spaces and points (up to 0.27).
const WIDE_EM = 0.7;
const NARROW_EM = 0.3;
const NARROW = /[\s.,'\u2019\u00a0\u202f]/;

/** The text's width in ems, never less than one wide character. */
function textEms(text: string): number {
  let ems = 0;
  for (const character of text) ems += NARROW.test(character) ? NARROW_EM : WIDE_EM;
  return Math.max(ems, WIDE_EM);
}

interface FittedFigureProps extends HTMLAttributes<HTMLDivElement> {
  /** The characters the figure shows; its size is worked out from their widths. */
  text: string;
  /** The size while the figure fits, as a CSS length. */
  maxSize?: string;
  children: ReactNode;
}

export function FittedFigure({ text, maxSize = "1.5rem", className, children, ...props }: FittedFigureProps) {
  // 100cqi is the box's width: the size at which the text's ems fill it.
  const fit = 100 / textEms(text);
  return (
    <div data-slot="fitted-figure" className={cn("@container flex h-8 items-center", className)} {...props}>
      <span className="block whitespace-nowrap leading-none" style={{ fontSize: `min(${maxSize}, ${fit.toFixed(3)}cqi)` }}>
        {children}
      </span>
    </div>
  );
}
