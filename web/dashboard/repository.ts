// The dashboard's reads: four figures and the newest invoices, all computed by SQL at
// every read so that they agree with the invoice list and the documents.
import { fromCents, roundToCentsSql, selectRows, sumInSlices, toIsoDate, type SqlValue } from "@/data";
import { lineAmountSql } from "@/documents";
import { AMOUNT_PAID_SQL } from "@/invoices";
import type { DashboardStats, RecentInvoiceRow } from "./types";

/** The total an invoice's document shows, in whole cents: summed in cents, so exactly. */
const INVOICE_TOTAL = lineAmountSql({ column: "invoice_id", alias: "i" });
/** What was paid, to the cent, as the invoice list takes it. */
const PAID_CENTS = roundToCentsSql(AMOUNT_PAID_SQL);

/**
 * The instant the current local month began, as an ISO-8601 UTC timestamp. Kept whole,
 * not cut to a date: east of UTC that date is the previous month's last day, and the
 * evening of it would count as this month.
 */
export function localMonthStart(now: Date): string {
  return new Date(now.getFullYear(), now.getMonth(), 1).toISOString();
}

async function figure(sql: string, params: SqlValue[] = []): Promise<number> {
  const rows = await selectRows<{ val: number | null }>(sql, params);
  return rows[0]?.val ?? 0;
}

export async function getDashboardStats(): Promise<DashboardStats> {
  const now = new Date();
  // The four reads are sent at once and run side by side on the pool's connections.
  // Outstanding reads the lines of every unpaid invoice, so it is cut into slices too.
  const [outstanding, overdueCount, monthRevenue, pendingQuotes] = await Promise.all([
    sumInSlices({
      table: "invoices i",
      alias: "i",
      expression: `${INVOICE_TOTAL} - ${PAID_CENTS}`,
      where: "i.status NOT IN ('paid','void')",
    }).then(fromCents),
    // Due dates and today's UTC date compare as text: due yesterday counts, due today not yet.
    figure("SELECT COUNT(*) as val FROM invoices WHERE status NOT IN ('paid','void','draft') AND due_date < ?", [
      toIsoDate(now),
    ]),
    // paid_at is a full ISO-8601 UTC timestamp, so it orders as text against the instant.
    figure(`SELECT SUM(${INVOICE_TOTAL}) as val FROM invoices i WHERE i.status = 'paid' AND i.paid_at >= ?`, [
      localMonthStart(now),
    ]).then(fromCents),
    figure("SELECT COUNT(*) as val FROM quotes WHERE status IN ('sent','draft')"),
  ]);
  return { outstanding, overdueCount, monthRevenue, pendingQuotes };
}

export const RECENT_INVOICE_COUNT = 8;

export async function getRecentInvoices(): Promise<RecentInvoiceRow[]> {
  // The eight ids are chosen first, so the totals are summed for those eight only.
  return selectRows<RecentInvoiceRow>(
    `SELECT i.id, i.number, COALESCE(c.display_name, 'Unknown') as display_name, i.due_date, i.status, i.currency, ` +
      `${INVOICE_TOTAL} / 100.0 as total_amount ` +
      `FROM (SELECT id, created_at FROM invoices WHERE status != 'void' ORDER BY created_at DESC LIMIT ?) recent ` +
      `JOIN invoices i ON i.id = recent.id LEFT JOIN contacts c ON c.id = i.contact_id ORDER BY recent.created_at DESC`,
    [RECENT_INVOICE_COUNT],
  );
}
