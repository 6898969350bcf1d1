import { formatMargin, marginClass, type Pricing } from "./pricing";

/** The line under a pricing grid: the price without and with VAT, the VAT, and optionally the margin or the note. */
export function PricingStrip({
  pricing,
  rate,
  inclusive,
  money,
  margin = false,
}: {
  pricing: Pricing;
  rate: number;
  /** The stored flag, for the product page's note on how VAT applies; the form's strip has no note. */
  inclusive?: number | boolean;
  money: (amount: number) => string;
  /** The form shows the margin here, when there is one. */
  margin?: boolean;
}) {
  return (
    <div data-pricing-strip className="flex flex-wrap items-center gap-x-6 gap-y-1 border-t bg-muted/30 px-4 py-2 text-xs">
      <span>
        <span className="text-muted-foreground">Excl. VAT: </span>
        <span data-amount="excl" className="font-medium tabular-nums">{money(pricing.excludingVat)}</span>
      </span>
      <span>
        <span className="text-muted-foreground">VAT ({rate}%): </span>
        <span data-amount="vat" className="font-medium tabular-nums">{money(pricing.vat)}</span>
      </span>
      <span>
        <span className="text-muted-foreground">Incl. VAT: </span>
        <span data-amount="incl" className="font-medium tabular-nums">{money(pricing.includingVat)}</span>
      </span>
      {margin && pricing.margin !== null && (
        <span>
          <span className="text-muted-foreground">Margin: </span>
          <span data-amount="margin" className={marginClass(pricing.margin)}>{formatMargin(pricing.margin)}</span>
        </span>
      )}
      {inclusive !== undefined && (
        <span data-vat-note className="ml-auto text-[10px] uppercase tracking-wider text-muted-foreground">
          {inclusive ? "price includes vat" : "vat calculated on top"}
        </span>
      )}
    </div>
  );
}
