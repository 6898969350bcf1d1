// The small rules the documents and previews share: the proposed file name, the paper
// size and accent a stored setting gives, status lookups and the sheet's fit.
import { describe, expect, it } from "vitest";
import {
  INVOICE_PREVIEW_STATUS_STYLES,
  INVOICE_STATUS_LABELS,
  QUOTE_PDF_STATUS_STYLES,
  documentAccent,
  documentPageSize,
  statusEntry,
  statusLabel,
} from "./print-style";
import { documentFileName } from "./download-pdf";
import { fitScale } from "./preview-sheet";

describe("documentFileName", () => {
  it.each([
    ["INV-0001", "INV-0001.pdf"],
    ["INV/2026/7", "INV-2026-7.pdf"],
    ['A\\B:C*D?E"F<G>H|I', "A-B-C-D-E-F-G-H-I.pdf"],
    ["tab\there\nnewline\u007f", "tab-here-newline-.pdf"],
    ["Faktúra № 5 · ok", "Faktúra № 5 · ok.pdf"],
  ])("%j is proposed as %j", (number, name) => {
    expect(documentFileName(number)).toBe(name);
  });
});

describe("stored settings", () => {
  it.each([
    ["A4", "A4"],
    ["LETTER", "LETTER"],
    ["letter", "A4"],
    ["A5", "A4"],
    ["", "A4"],
    [null, "A4"],
  ])("the page size %j prints as %s", (stored, size) => {
    expect(documentPageSize(stored)).toBe(size);
  });

  it.each([
    ["#007AFF", "#007AFF"],
    ["#07f", "#07f"],
    ["#007AFG", "#D4A017"],
    ["007AFF", "#D4A017"],
    ["#007A", "#D4A017"],
    ["red", "#D4A017"],
    ["", "#D4A017"],
    [undefined, "#D4A017"],
  ])("the accent %j prints as %s", (stored, accent) => {
    expect(documentAccent(stored)).toBe(accent);
  });
});

describe("status lookups", () => {
  it("an unknown status takes the draft style and shows as stored; inherited names are no statuses", () => {
    expect(statusEntry(QUOTE_PDF_STATUS_STYLES, "archived")).toBe(QUOTE_PDF_STATUS_STYLES.draft);
    expect(statusEntry(INVOICE_PREVIEW_STATUS_STYLES, "toString")).toBe(INVOICE_PREVIEW_STATUS_STYLES.draft);
    expect(statusLabel(INVOICE_STATUS_LABELS, "archived")).toBe("archived");
    expect(statusLabel(INVOICE_STATUS_LABELS, "partiallyPaid")).toBe("Partially Paid");
    expect(INVOICE_PREVIEW_STATUS_STYLES.partiallyPaid).toEqual({ backgroundColor: "#FEF3C7", color: "#92400E" });
  });
});

describe("fitScale", () => {
  const A4 = { width: 794, height: 1123 };
  it.each([
    ["a short window shrinks it to its height less 48", { width: 1280, height: 743 }, (743 - 48) / 1123],
    ["a narrow window shrinks it to its width less 48", { width: 600, height: 2000 }, (600 - 48) / 794],
    ["a large window shows it at 100 %", { width: 2000, height: 2000 }, 1],
    ["a backdrop not laid out yet keeps the factor", { width: 0, height: 743 }, 0.5],
  ])("%s", (_name, backdrop, scale) => {
    expect(fitScale(backdrop, A4, 0.5)).toBeCloseTo(scale, 12);
  });
});
