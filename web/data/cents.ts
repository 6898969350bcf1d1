// The one rounding rule of money: to the cent, half away from zero, on the decimal value
// an amount stands for. The same rule in JavaScript and in SQL, written as the same
// arithmetic, so that a figure summed by the database equals, cent for cent, the one the
// page works out.
//
// A double such as 1.005 is stored a hair below 1.005 (1.00499999999999989…), and
// 1.5 × 99.95 comes out as 149.92499999999998: taken at its binary value each would
// round down, though the decimal the user typed or sees ends in a 5. So the value in
// cents is first moved away from zero by a relative 2^-50 (about 4 units in the last
// place, more than the error of the few operations that made it), then halves go away
// from zero. `Math.round(x * 100) / 100` gives 1.00 for 1.005, `toFixed` rounds the
// binary value too, and SQLite's round() to digits has rules of its own; none of them is
// used (the SQL takes round() without digits, to whole cents, only; see below).
//
// The bound this keeps. The nudge grows with the amount: at A it is A × 100 × 2^-50
// cents, and a decimal lying closer than that below a half cent is taken for the half.
// The figures of a document come from quantities and prices to the cent and percentages
// to the half, so a line's amount, its VAT (the price with or without VAT, with or
// without a document discount) and the discount, when not on a half cent, lie at least
// 1/80,000 of a cent from it: at 10^8 the nudge is 1/110,000 of a cent. A search over
// the figures nearest a half cent finds no wrong cent within `MAX_AMOUNT`, 10^8; the
// first come at about 1.2 × 10^8 (the VAT of a price with VAT), 2.4 × 10^8 (a VAT after
// a document discount) and 4.2 × 10^8 (a line's amount): 9.99 × 100,100,087.99 less
// 0.5 %, exactly …879.6249995, gives .63. Beyond about 5.3 × 10^12 even a whole number
// of cents comes out a cent up. So the number fields refuse a figure beyond `MAX_AMOUNT`,
// and the documents' editors one that a line or a total would take beyond it.

/** The largest amount, quantity or rate, and the largest figure worked out from them,
 *  that the rule rounds to the cent: one hundred million. */
export const MAX_AMOUNT = 1e8;

/** Whether a figure can be worked out to the cent: a number, not beyond `MAX_AMOUNT` either way. */
export function isWorkableAmount(amount: number): boolean {
  return Number.isFinite(amount) && Math.abs(amount) <= MAX_AMOUNT;
}

/** 1 + 2^-50, exactly representable. */
const NUDGE = 1 + 2 ** -50;

/** The amount in whole cents: 1.005 gives 101, 149.925 gives 14993, -1.005 gives -101. */
export function roundToCents(amount: number): number {
  const cents = amount * 100 * NUDGE;
  // + 0 turns a negative zero into 0.
  return Math.trunc(cents < 0 ? cents - 0.5 : cents + 0.5) + 0;
}

/** Whole cents as an amount of money (the double nearest to the decimal). */
export function fromCents(cents: number): number {
  return cents / 100;
}

/** The amount rounded to the cent by `roundToCents`. */
export function roundMoney(amount: number): number {
  return fromCents(roundToCents(amount));
}

/** The amount to the cent by the rule, as plain text: "-" when below zero, no grouping,
 *  "." and two decimals. 1.005 gives "1.01", where `toFixed(2)` gives "1.00". */
export function centsText(amount: number): string {
  const cents = roundToCents(amount);
  const whole = Math.abs(cents);
  return `${cents < 0 ? "-" : ""}${Math.trunc(whole / 100)}.${String(whole % 100).padStart(2, "0")}`;
}

// 2^-50 as SQLite computes it exactly: the quotient of 1.0 by a power of two.
const SQL_NUDGE = "(1 + 1.0/1125899906842624)";

/**
 * The SQL of `roundToCents` of the REAL expression `amount`: the same operations in the
 * same order. SQLite's round() without digits takes a value half away from zero on its
 * binary value (the integer part of x + 0.5, of x − 0.5 below zero), which is what
 * Math.trunc does to the nudged cents above; its round() to digits, which works on the
 * decimal text, is not used.
 */
export function roundToCentsSql(amount: string): string {
  return `CAST(round((${amount}) * 100.0 * ${SQL_NUDGE}) AS INTEGER)`;
}
