// An amount on screen: formatMoney's text on one line. It is drawn again whenever the
// separators change (a settings save), and not at all while the stored ones are still
// awaited, so no amount is ever shown with separators other than the stored ones.
import { useSyncExternalStore } from "react";
import { formatMoney, shownNumberSeparators, subscribeNumberSeparators } from "@/data";
import { cn } from "./cn";

export interface MoneyProps {
  amount: number;
  /** Currency code; the default currency when absent. */
  currency?: string;
  /** Written before the amount on the same line, e.g. the minus of a discount. */
  prefix?: string;
  className?: string;
}

export function Money({ amount, currency, prefix = "", className }: MoneyProps) {
  const separators = useSyncExternalStore(subscribeNumberSeparators, shownNumberSeparators);
  return (
    <span data-money className={cn("whitespace-nowrap", className)}>
      {/* A no-break space keeps the line's height while the amount waits. */}
      {separators ? prefix + formatMoney(amount, currency) : "\u00a0"}
    </span>
  );
}
