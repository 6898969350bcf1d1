// Reads of the purchase-order and expense lists; nothing in the program writes them.
import { containsPattern, selectPage, type PagedResult } from "@/data";
import { lineAmountSql } from "@/documents";
import type { ExpenseListRow, ExpenseStatus, PurchaseOrderListRow, PurchaseOrderStatus, PurchasingListParams } from "./types";

/** As on the invoice and quote lists: the order's total after its document discount, in cents. */
const ORDER_TOTAL = lineAmountSql({ column: "purchase_order_id", alias: "po" });

export async function listPurchaseOrders({
  status,
  page = 1,
  pageSize = 50,
  search,
}: PurchasingListParams<PurchaseOrderStatus>): Promise<PagedResult<PurchaseOrderListRow>> {
  const pattern = search ? containsPattern(search) : "";
  return selectPage<PurchaseOrderListRow>({
    columns:
      "po.id, po.number, c.display_name as vendor_name, po.issue_date, po.expected_delivery_date, po.status, po.currency, " +
      `${ORDER_TOTAL} / 100.0 as total`,
    from: "purchase_orders po LEFT JOIN contacts c ON c.id = po.vendor_id",
    conditions: [
      status !== "all" && { sql: "po.status = ?", params: [status] },
      !!search && { sql: "po.number LIKE ? OR c.display_name LIKE ?", params: [pattern, pattern] },
    ],
    orderBy: "po.issue_date DESC",
    page,
    pageSize,
  });
}

export async function listExpenses({
  status,
  page = 1,
  pageSize = 50,
  search,
}: PurchasingListParams<ExpenseStatus>): Promise<PagedResult<ExpenseListRow>> {
  const pattern = search ? containsPattern(search) : "";
  return selectPage<ExpenseListRow>({
    columns:
      "e.id, e.date, e.amount, e.tax_amount, e.reference, e.status, c.display_name as vendor_name, " +
      "cat.name as category_name, cat.color_hex as category_color",
    from: "expenses e LEFT JOIN contacts c ON c.id = e.vendor_id LEFT JOIN categories cat ON cat.id = e.category_id",
    conditions: [
      status !== "all" && { sql: "e.status = ?", params: [status] },
      !!search && { sql: "e.reference LIKE ? OR c.display_name LIKE ? OR e.notes LIKE ?", params: [pattern, pattern, pattern] },
    ],
    orderBy: "e.date DESC",
    page,
    pageSize,
  });
}
