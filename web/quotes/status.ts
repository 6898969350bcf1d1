// Quote status tables shared by the list, the detail page and the form.
import { statusBadge, type BadgeVariant } from "@/ui";
import type { QuoteStatus } from "./types";

/** The list's tabs; invoiced quotes show under "all" only. */
export const QUOTE_STATUS_FILTERS = ["all", "draft", "sent", "accepted", "declined", "expired"] as const;
export type QuoteStatusFilter = (typeof QUOTE_STATUS_FILTERS)[number];

export const QUOTE_STATUSES: readonly QuoteStatus[] = ["draft", "sent", "accepted", "declined", "expired", "invoiced"];

export const QUOTE_STATUS_BADGE: Readonly<Record<QuoteStatus, BadgeVariant>> = {
  draft: "secondary",
  sent: "outline",
  accepted: "default",
  declined: "destructive",
  expired: "secondary",
  invoiced: "default",
};

export function quoteStatusBadge(status: string): BadgeVariant {
  return statusBadge(QUOTE_STATUS_BADGE, status);
}

/** Conversion is offered for every status but these. */
export function canConvertQuote(status: string): boolean {
  return status !== "invoiced" && status !== "declined";
}
