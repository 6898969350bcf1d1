// How every amount is written, on screen and in the PDF documents.
import { DEFAULT_CURRENCY } from "./defaults";

export interface Currency {
  code: string;
  name: string;
  symbol: string;
}

export const CURRENCIES: readonly Currency[] = [
  { code: "ZAR", name: "South African Rand", symbol: "R" },
  { code: "USD", name: "US Dollar", symbol: "$" },
  { code: "EUR", name: "Euro", symbol: "€" },
  { code: "GBP", name: "British Pound", symbol: "£" },
  { code: "CNY", name: "Chinese Yuan", symbol: "¥" },
  { code: "JPY", name: "Japanese Yen", symbol: "¥" },
  { code: "AUD", name: "Australian Dollar", symbol: "A$" },
  { code: "CAD", name: "Canadian Dollar", symbol: "C$" },
  { code: "NZD", name: "New Zealand Dollar", symbol: "NZ$" },
];

export const CURRENCY_BY_CODE: ReadonlyMap<string, Currency> = new Map(CURRENCIES.map((c) => [c.code, c]));

/** The currency's symbol, or the code itself for a code the table does not know. */
export function currencySymbol(code: string): string {
  return CURRENCY_BY_CODE.get(code)?.symbol ?? code;
}

export interface NumberSeparators {
  thousandSeparator: string;
  decimalSeparator: string;
}

// Page-wide; written from the settings row at the moment it enters the query cache
// (stored-separators.ts), before any component reads it.
const numberSeparators: NumberSeparators = { thousandSeparator: ",", decimalSeparator: "." };

// Null while the stored separators are awaited: an amount drawn then could show the
// wrong ones. A new object on every change, so that readers can tell a change.
let separatorsShown: Readonly<NumberSeparators> | null = { ...numberSeparators };
const separatorListeners = new Set<() => void>();

function publishSeparators(): void {
  separatorsShown = { ...numberSeparators };
  for (const listener of separatorListeners) listener();
}

export function getNumberSeparators(): NumberSeparators {
  return { ...numberSeparators };
}

/** Copies each given field; any text is accepted, the empty text included. */
export function setNumberSeparators(separators: Partial<NumberSeparators>): void {
  if (separators.thousandSeparator !== undefined) numberSeparators.thousandSeparator = separators.thousandSeparator;
  if (separators.decimalSeparator !== undefined) numberSeparators.decimalSeparator = separators.decimalSeparator;
  const shown = separatorsShown;
  const changed =
    !shown ||
    shown.thousandSeparator !== numberSeparators.thousandSeparator ||
    shown.decimalSeparator !== numberSeparators.decimalSeparator;
  if (changed) publishSeparators();
}

/** Until the next `setNumberSeparators`, amounts on screen wait (the stored row is on its way). */
export function awaitNumberSeparators(): void {
  if (separatorsShown === null) return;
  separatorsShown = null;
  for (const listener of separatorListeners) listener();
}

/** The separators amounts are drawn with now, or null while they are awaited. */
export function shownNumberSeparators(): Readonly<NumberSeparators> | null {
  return separatorsShown;
}

/** Calls `listener` after every change of `shownNumberSeparators`; returns the unsubscribe. */
export function subscribeNumberSeparators(listener: () => void): () => void {
  separatorListeners.add(listener);
  return () => separatorListeners.delete(listener);
}

// Two fixed decimals from the exact binary value (halves up): 0.125 gives 0.13, 1.005
// gives 1.00. Beyond 1e21 toFixed switches to exponent form; such values are whole
// numbers, so their digits are written out exactly instead.
function fixedTwoDecimals(value: number): string {
  if (value >= 1e21 && Number.isFinite(value)) return `${BigInt(value).toString()}.00`;
  return value.toFixed(2);
}

/** What an amount that is no number shows: never "NaN" or "Infinity" as a figure. */
export const NO_AMOUNT = "\u2014";

/** "-", the currency symbol, one space, the amount grouped by threes with two decimals;
 *  a dash for a value that is no finite number. */
export function formatMoney(amount: number, code: string = DEFAULT_CURRENCY): string {
  if (typeof amount !== "number" || !Number.isFinite(amount)) return NO_AMOUNT;
  const negative = amount < 0;
  const sign = negative ? "-" : "";
  const symbol = currencySymbol(code);
  const magnitude = Math.abs(amount);
  const [integerDigits, decimals] = fixedTwoDecimals(magnitude).split(".");
  const { thousandSeparator, decimalSeparator } = numberSeparators;
  // A replacer function, so a separator such as "$&" is inserted literally.
  const grouped = integerDigits.replace(/\B(?=(\d{3})+$)/g, () => thousandSeparator);
  return `${sign}${symbol} ${grouped}${decimalSeparator}${decimals}`;
}
