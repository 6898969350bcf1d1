import type { ReactNode } from "react";
import { Money, cn } from "@/ui";
import { UnreadableNote } from "./document-lines";
import type { DocumentTotals } from "./document-totals";

interface DocumentTotalsBoxProps {
  totals: DocumentTotals;
  discountPercent: number;
  /** The stored discount could not be read and counts as 0: the row says so. */
  discountUnreadable?: boolean;
  currency: string;
  /** "Total Due" on a detail page, "Total" on a form. */
  totalLabel: string;
  className?: string;
}

/** The five-row totals box of document detail pages and form footers. */
export function DocumentTotalsBox({ totals, discountPercent, discountUnreadable, currency, totalLabel, className }: DocumentTotalsBoxProps) {
  const money = (amount: number, prefix?: string) => <Money amount={amount} currency={currency} prefix={prefix} />;
  return (
    <div data-totals="document" className={cn("flex w-72 flex-col gap-1 text-sm", className)}>
      <Row label="Subtotal (excl. VAT)" value={money(totals.subtotal)} />
      <Row
        label={discountUnreadable ? "Discount (\u2014%)" : `Discount (${discountPercent}%)`}
        value={totals.docDiscount > 0 ? money(totals.docDiscount, "\u2212") : money(0)}
        valueClassName={totals.docDiscount > 0 ? "text-destructive" : undefined}
      />
      {discountUnreadable && <UnreadableNote what="discount" />}
      <Row label="Taxable Amount" value={money(totals.taxableAmount)} />
      <Row label="VAT" value={money(totals.taxTotal)} />
      <Row label={totalLabel} value={money(totals.total)} bold />
    </div>
  );
}

function Row({ label, value, bold, valueClassName }: { label: string; value: ReactNode; bold?: boolean; valueClassName?: string }) {
  return (
    <div data-total={label} className={cn("flex items-center justify-between gap-4", bold && "border-t pt-1 font-bold")}>
      <span className={cn(!bold && "text-muted-foreground")}>{label}</span>
      <span className={cn("tabular-nums", valueClassName)}>{value}</span>
    </div>
  );
}
