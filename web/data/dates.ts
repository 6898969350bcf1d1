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

// A date alone or at the start of a timestamp ("2025-03-05", "2025-03-05T10:00:00Z", "2025-03-05 10:00:00").
const LEADING_DATE = /^(\d{4})-(\d{2})-(\d{2})(?=$|[T ])/;
const DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

function isLeapYear(year: number): boolean {
  return year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
}

/**
 * Whether the text starts with a date the calendar does not have (2025-02-30,
 * 2025-13-01). The date reader rolls such a date into another day (02 Mar 2025), so
 * a page that shows it must show the text as stored instead.
 */
export function startsWithImpossibleDate(value: string): boolean {
  const date = LEADING_DATE.exec(value);
  if (!date) return false;
  const [year, month, day] = [Number(date[1]), Number(date[2]), Number(date[3])];
  if (month < 1 || month > 12 || day < 1) return true;
  return day > (month === 2 && isLeapYear(year) ? 29 : DAYS_IN_MONTH[month - 1]);
}

const OPTIONAL_DATE_FORMAT = new Intl.DateTimeFormat("en-ZA", { day: "2-digit", month: "short", year: "numeric" });

/**
 * A stored date or timestamp as a local date (14 Dec 2026); empty for no value. A text
 * that is no date is shown as stored: formatting it would throw and take the page down.
 */
export function formatOptionalDate(value: string | null | undefined): string {
  if (!value) return "";
  if (startsWithImpossibleDate(value)) return value;
  const moment = new Date(value);
  return Number.isNaN(moment.getTime()) ? value : OPTIONAL_DATE_FORMAT.format(moment);
}
