// Records of the dashboard's reads.
import type { InvoiceStatus } from "@/invoices";

export interface DashboardStats {
  /** What unpaid invoices still ask for: document totals less payments received. */
  outstanding: number;
  overdueCount: number;
  /** Document totals of the invoices marked paid since local midnight on the 1st. */
  monthRevenue: number;
  pendingQuotes: number;
}

export interface RecentInvoiceRow {
  id: string;
  number: string;
  display_name: string;
  due_date: string;
  status: InvoiceStatus;
  currency: string;
  /** The document total: line gross amounts after the document discount. */
  total_amount: number;
}
