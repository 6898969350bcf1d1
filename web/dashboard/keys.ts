// The dashboard's cache keys: its reads live here once they are built; invoice and quote
// writes name these to mark the figures stale.
export const dashboardKeys = {
  stats: ["dashboard-stats"] as const,
  recentInvoices: ["recent-invoices"] as const,
};
