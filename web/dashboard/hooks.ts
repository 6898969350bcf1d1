// Cached reads of the dashboard; the invoice and quote writes name `dashboardKeys`.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { dashboardKeys } from "@/data";
import { getDashboardStats, getRecentInvoices } from "./repository";

/** The page's two reads, for its hooks and for reading ahead at start. */
export const dashboardStatsQuery = queryOptions({ queryKey: dashboardKeys.stats, queryFn: getDashboardStats });
export const recentInvoicesQuery = queryOptions({ queryKey: dashboardKeys.recentInvoices, queryFn: getRecentInvoices });

export function useDashboardStats() {
  return useQuery(dashboardStatsQuery);
}

export function useRecentInvoices() {
  return useQuery(recentInvoicesQuery);
}
