import { describe, expect, it } from "vitest";
import { formatOptionalDate } from "./dates";

describe("formatOptionalDate", () => {
  // Midday UTC, so the local date is the same in every time zone the tests run in.
  it.each<[string | null | undefined, string]>([
    ["2026-12-14T12:00:00.000Z", "14 Dec 2026"],
    ["2026-01-05T12:00:00+02:00", "05 Jan 2026"],
    ["", ""],
    [null, ""],
    [undefined, ""],
    // Texts that are no date are shown as stored instead of throwing.
    ["not a date", "not a date"],
    ["2026-13-45", "2026-13-45"],
    ["14/12/2026 10:00", "14/12/2026 10:00"],
    // Dates the calendar does not have, which the date reader would roll into March.
    ["2025-02-30T12:00:00.000Z", "2025-02-30T12:00:00.000Z"],
    ["2025-02-29 12:00:00", "2025-02-29 12:00:00"],
    ["2024-02-29T12:00:00.000Z", "29 Feb 2024"],
  ])("%j is shown as %j", (stored, shown) => {
    expect(formatOptionalDate(stored)).toBe(shown);
  });
});
