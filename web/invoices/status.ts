// Invoice status tables shared by the list, the detail page, the form and the dashboard.
import { statusBadge, type BadgeVariant } from "@/ui";
import type { InvoiceStatus } from "./types";

export const INVOICE_STATUS_FILTERS = ["all", "draft", "sent", "overdue", "partiallyPaid", "paid", "void"] as const;
export type InvoiceStatusFilter = (typeof INVOICE_STATUS_FILTERS)[number];

export const INVOICE_STATUSES: readonly InvoiceStatus[] = ["draft", "sent", "partiallyPaid", "paid", "overdue", "void"];

export const INVOICE_STATUS_BADGE: Readonly<Record<InvoiceStatus, BadgeVariant>> = {
  draft: "secondary",
  sent: "outline",
  partiallyPaid: "outline",
  paid: "default",
  overdue: "destructive",
  void: "secondary",
};

export function invoiceStatusBadge(status: string): BadgeVariant {
  return statusBadge(INVOICE_STATUS_BADGE, status);
}

/** The list's tabs and badges and the form's choices; other values are shown as
 *  stored and capitalised by the stylesheet. */
export function invoiceStatusLabel(status: string): string {
  return status === "partiallyPaid" ? "Partial" : status;
}

/** The detail page's badge. */
export function invoiceStatusDetailLabel(status: string): string {
  return status === "partiallyPaid" ? "Partially Paid" : status;
}
