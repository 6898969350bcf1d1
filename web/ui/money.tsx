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

/** The text `Money` shows for the amount, or null while the stored separators are awaited. */
export function useMoneyText(amount: number, currency?: string, prefix = ""): string | null {
  const separators = useSyncExternalStore(subscribeNumberSeparators, shownNumberSeparators);
  return separators ? prefix + formatMoney(amount, currency) : null;
}

export function Money({ amount, currency, prefix = "", className }: MoneyProps) {
  const text = useMoneyText(amount, currency, prefix);
  return (
    <span data-money className={cn("whitespace-nowrap", className)}>
      {/* A no-break space keeps the line's height while the amount waits. */}
      {text ?? "\u00a0"}
    </span>
  );
}
