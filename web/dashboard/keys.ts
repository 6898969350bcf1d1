// The dashboard's cache keys. Invoice and quote writes invalidate them through this
// object, so the start page never shows figures older than the last save.
export const dashboardKeys = {
  stats: ["dashboard-stats"] as const,
  recentInvoices: ["recent-invoices"] as const,
};
