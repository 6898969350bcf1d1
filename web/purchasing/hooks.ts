// Cached reads of the purchasing lists. Nothing writes these tables, so no mutation
// names the keys; erasing all data clears the whole cache.
import { useQuery } from "@tanstack/react-query";
import { purchasingKeys } from "@/data";
import { listExpenses, listPurchaseOrders } from "./repository";
import type { ExpenseStatus, PurchaseOrderStatus } from "./types";

export function usePurchaseOrders(status: PurchaseOrderStatus | "all", page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: purchasingKeys.purchaseOrderList(status, page, pageSize, search),
    queryFn: () => listPurchaseOrders({ status, page, pageSize, search }),
  });
}

export function useExpenses(status: ExpenseStatus | "all", page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: purchasingKeys.expenseList(status, page, pageSize, search),
    queryFn: () => listExpenses({ status, page, pageSize, search }),
  });
}
