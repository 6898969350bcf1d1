// The on-screen sheet of a document preview: one page of the chosen paper size on a
// dark backdrop, shrunk to fit the window (never shown above 100 %), content clipped.
import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { previewPageSizes, type DocumentPageSize } from "./print-style";

/** Fits the sheet into the backdrop with 24 px to spare on every side; a size of 0
 *  (not laid out yet) leaves the factor as it was. */
export function fitScale(backdrop: { width: number; height: number }, sheet: { width: number; height: number }, previous: number): number {
  if (!backdrop.width || !backdrop.height || !sheet.width || !sheet.height) return previous;
  return Math.min((backdrop.width - 48) / sheet.width, (backdrop.height - 48) / sheet.height, 1);
}

export function PreviewSheet({ pageSize, body, footer }: { pageSize: DocumentPageSize; body: ReactNode; footer: ReactNode }) {
  const backdropRef = useRef<HTMLDivElement>(null);
  const sheetRef = useRef<HTMLDivElement>(null);
  const [scale, setScale] = useState(1);

  useLayoutEffect(() => {
    const backdrop = backdropRef.current;
    const sheet = sheetRef.current;
    if (!backdrop || !sheet) return;
    const update = () =>
      setScale((previous) =>
        fitScale(
          { width: backdrop.clientWidth, height: backdrop.clientHeight },
          { width: sheet.offsetWidth, height: sheet.offsetHeight },
          previous,
        ),
      );
    update();
    const observer = new ResizeObserver(update);
    observer.observe(backdrop);
    observer.observe(sheet);
    return () => observer.disconnect();
  }, []);

  const size = previewPageSizes[pageSize];
  return (
    <div ref={backdropRef} data-preview="backdrop" className="flex-1 relative overflow-hidden bg-[#525659]">
      <div
        ref={sheetRef}
        data-preview="sheet"
        data-scale={scale}
        className="bg-white shadow-2xl rounded-sm text-[#1A1A1A]"
        style={{
          position: "absolute",
          top: "50%",
          left: "50%",
          transform: `translate(-50%, -50%) scale(${scale})`,
          width: size.width,
          height: size.height,
          overflow: "hidden",
          padding: "52px",
          display: "flex",
          flexDirection: "column",
          fontFamily: "system-ui, sans-serif",
          fontSize: "10pt",
          lineHeight: 1.4,
        }}
      >
        {/* A flex item is at least as tall as its content unless told otherwise: the body
            would push the footer off the sheet instead of being clipped above it. */}
        <div data-preview="body" style={{ flex: 1, minHeight: 0, overflow: "hidden" }}>
          {body}
        </div>
        <div data-preview="footer" className="shrink-0">
          {footer}
        </div>
      </div>
    </div>
  );
}
