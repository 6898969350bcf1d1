// Dates proposed by the document forms and shown on their pages.

/** The UTC calendar date of a moment, "YYYY-MM-DD". */
export function toIsoDate(moment: Date): string {
  return moment.toISOString().split("T")[0];
}

/** A copy moved by local calendar days, keeping the local time of day. */
export function addDays(moment: Date, days: number): Date {
  const copy = new Date(moment.getTime());
  copy.setDate(copy.getDate() + days);
  return copy;
}

const OPTIONAL_DATE_FORMAT = new Intl.DateTimeFormat("en-ZA", { day: "2-digit", month: "short", year: "numeric" });

/**
 * A stored date or timestamp as a local date (14 Dec 2026); empty for no value. A text
 * that is no date is shown as stored: formatting it would throw and take the page down.
 */
export function formatOptionalDate(value: string | null | undefined): string {
  if (!value) return "";
  const moment = new Date(value);
  return Number.isNaN(moment.getTime()) ? value : OPTIONAL_DATE_FORMAT.format(moment);
}
