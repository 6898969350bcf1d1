// The dashboard's cache keys: its reads are cached under them, and invoice and quote
// writes name them to mark the figures stale.
export const dashboardKeys = {
  stats: ["dashboard-stats"] as const,
  recentInvoices: ["recent-invoices"] as const,
};
