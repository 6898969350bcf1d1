// Tabs and badge variants of the two purchasing lists.
import type { BadgeVariant } from "@/ui";
import type { ExpenseStatus, PurchaseOrderStatus } from "./types";

/** No tab for partially received orders: they are listed under "all" only. */
export const PO_STATUS_FILTERS = ["all", "draft", "sent", "acknowledged", "received", "billed", "void"] as const;
export type PurchaseOrderStatusFilter = (typeof PO_STATUS_FILTERS)[number];

export const PO_STATUS_BADGE: Record<PurchaseOrderStatus, BadgeVariant> = {
  draft: "secondary",
  sent: "outline",
  acknowledged: "outline",
  partiallyReceived: "outline",
  received: "default",
  billed: "default",
  void: "secondary",
};

export const EXPENSE_STATUS_FILTERS = ["all", "pending", "approved", "reconciled"] as const;
export type ExpenseStatusFilter = (typeof EXPENSE_STATUS_FILTERS)[number];

export const EXPENSE_STATUS_BADGE: Record<ExpenseStatus, BadgeVariant> = {
  pending: "secondary",
  approved: "outline",
  reconciled: "default",
};
