// The grip and the trash icon of every editor line, each drawn as a mask over the text
// colour: one element instead of an SVG of six circles or five paths, on every line of a
// long document (a 1,000-line form had 13,000 SVG elements; with them hidden its style
// and layout took 2.0 s instead of 2.8 s). The shapes, stroke and size are the icon
// set's own (lucide's grip-vertical and trash), so they look as the icons do.
import type { CSSProperties } from "react";
import { cn } from "@/ui";

function maskOf(shapes: string): CSSProperties {
  const svg =
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="2" ' +
    `stroke-linecap="round" stroke-linejoin="round">${shapes}</svg>`;
  const image = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
  return {
    maskImage: image,
    WebkitMaskImage: image,
    maskSize: "100% 100%",
    WebkitMaskSize: "100% 100%",
    maskRepeat: "no-repeat",
    WebkitMaskRepeat: "no-repeat",
  };
}

const GRIP = maskOf(
  '<circle cx="9" cy="12" r="1"/><circle cx="9" cy="5" r="1"/><circle cx="9" cy="19" r="1"/>' +
    '<circle cx="15" cy="12" r="1"/><circle cx="15" cy="5" r="1"/><circle cx="15" cy="19" r="1"/>',
);
const TRASH = maskOf(
  '<path d="M10 11v6"/><path d="M14 11v6"/><path d="M19 6v14a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V6"/>' +
    '<path d="M3 6h18"/><path d="M8 6V4a2 2 0 0 1 2-2h4a2 2 0 0 1 2 2v2"/>',
);

export function GripMark({ className }: { className?: string }) {
  return <span aria-hidden data-icon="grip" className={cn("inline-block shrink-0 bg-current", className)} style={GRIP} />;
}

export function TrashMark({ className }: { className?: string }) {
  return <span aria-hidden data-icon="trash" className={cn("inline-block shrink-0 bg-current", className)} style={TRASH} />;
}
