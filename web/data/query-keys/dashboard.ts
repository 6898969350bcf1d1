// The dashboard's cache keys: its reads are cached under them, and invoice and quote
// writes name them (writes.ts) to mark the figures stale.
const stats = ["dashboard-stats"] as const;
const recentInvoices = ["recent-invoices"] as const;

export const dashboardKeys = {
  stats,
  recentInvoices,
  /** Both, for the writes that change the start page. */
  all: [stats, recentInvoices] as const,
};
