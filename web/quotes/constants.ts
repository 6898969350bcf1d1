import type { BadgeProps } from "@/ui";
import type { QuoteStatus } from "./types";

/** The list's tabs; invoiced quotes show under "all" only. */
export const QUOTE_STATUS_FILTERS = ["all", "draft", "sent", "accepted", "declined", "expired"] as const;
export type QuoteStatusFilter = (typeof QUOTE_STATUS_FILTERS)[number];

export const QUOTE_STATUSES: readonly QuoteStatus[] = ["draft", "sent", "accepted", "declined", "expired", "invoiced"];

export const QUOTE_STATUS_BADGE: Record<QuoteStatus, NonNullable<BadgeProps["variant"]>> = {
  draft: "secondary",
  sent: "outline",
  accepted: "default",
  declined: "destructive",
  expired: "secondary",
  invoiced: "default",
};

export function quoteStatusBadge(status: string): NonNullable<BadgeProps["variant"]> {
  return QUOTE_STATUS_BADGE[status as QuoteStatus] ?? "secondary";
}

/** Days from a new quote's issue date to its default expiry date. */
export const QUOTE_VALIDITY_DAYS = 30;

/** Conversion is offered for every status but these. */
export function canConvertQuote(status: string): boolean {
  return status !== "invoiced" && status !== "declined";
}
