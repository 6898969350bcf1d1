// Records of the read-only purchase-order and expense lists.
export type PurchaseOrderStatus = "draft" | "sent" | "acknowledged" | "partiallyReceived" | "received" | "billed" | "void";
export type ExpenseStatus = "pending" | "approved" | "reconciled";

export interface PurchaseOrderListRow {
  id: string;
  number: string;
  vendor_name: string | null;
  issue_date: string;
  expected_delivery_date: string | null;
  status: PurchaseOrderStatus;
  currency: string;
  /** Line gross amounts after the order's document discount. */
  total: number;
}

export interface ExpenseListRow {
  id: string;
  date: string;
  amount: number;
  tax_amount: number;
  reference: string;
  status: ExpenseStatus;
  vendor_name: string | null;
  category_name: string | null;
  category_color: string | null;
}

export interface PurchasingListParams<S extends string> {
  status: S | "all";
  page?: number;
  pageSize?: number;
  search?: string;
}
