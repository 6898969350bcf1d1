// Cached reads of the dashboard; the invoice and quote writes name `dashboardKeys`.
import { useQuery } from "@tanstack/react-query";
import { dashboardKeys } from "./keys";
import { getDashboardStats, getRecentInvoices } from "./repository";

export function useDashboardStats() {
  return useQuery({ queryKey: dashboardKeys.stats, queryFn: getDashboardStats });
}

export function useRecentInvoices() {
  return useQuery({ queryKey: dashboardKeys.recentInvoices, queryFn: getRecentInvoices });
}
