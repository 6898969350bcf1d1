// The purchasing lists' cache keys. Nothing writes these tables, so no mutation names
// them; erasing all data clears the whole cache.
export const purchasingKeys = {
  purchaseOrders: ["purchase-orders"] as const,
  purchaseOrderList: (status: string, page: number, pageSize: number, search: string | undefined) =>
    ["purchase-orders", status, page, pageSize, search] as const,
  expenses: ["expenses"] as const,
  expenseList: (status: string, page: number, pageSize: number, search: string | undefined) =>
    ["expenses", status, page, pageSize, search] as const,
};
