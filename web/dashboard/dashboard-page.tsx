// The start page: four figures of the business and the newest invoices.
import { useEffect } from "react";
import { useNavigate } from "react-router";
import { CircleAlert, FileText, Plus, TrendingUp, type LucideIcon } from "lucide-react";
import { useBusinessCurrency } from "@/data";
import { InvoiceStatusBadge } from "@/invoices";
import { Button, FittedFigure, ListRow, Money, TextCell, cn, useMoneyText } from "@/ui";
import { useDashboardStats, useRecentInvoices } from "./hooks";
import type { DashboardStats } from "./types";

export interface DashboardStatCard {
  label: string;
  icon: LucideIcon;
  color: string;
  /** The value is money (true) or a plain count (false). */
  format: boolean;
  key: keyof DashboardStats;
  desc: string;
}

export const DASHBOARD_STAT_CARDS: readonly DashboardStatCard[] = [
  { label: "Outstanding", icon: FileText, color: "text-muted-foreground", format: true, key: "outstanding", desc: "Total unpaid invoices" },
  { label: "Overdue", icon: CircleAlert, color: "text-destructive", format: false, key: "overdueCount", desc: "Invoices past due date" },
  { label: "This Month", icon: TrendingUp, color: "text-muted-foreground", format: true, key: "monthRevenue", desc: "Payments received" },
  { label: "Open Quotes", icon: FileText, color: "text-muted-foreground", format: false, key: "pendingQuotes", desc: "Awaiting response" },
];

// The start-up benchmark reads when the page first had both of its reads on screen.
let figuresMarked = false;
function markFirstFigures() {
  if (figuresMarked) return;
  figuresMarked = true;
  performance.mark("dashboard-figures");
}

/** A card's figure, shrunk to the card's width when it is long (an amount of nine figures). */
function StatFigure({ card, value, currency }: { card: DashboardStatCard; value: number; currency: string }) {
  const money = useMoneyText(value, currency);
  const text = card.format ? (money ?? "") : String(value);
  return (
    <FittedFigure data-stat-value text={text} className="mt-2 font-bold tabular-nums">
      {card.format ? <Money amount={value} currency={currency} /> : text}
    </FittedFigure>
  );
}

const RECENT_COLUMNS = ["Number", "Customer", "Due Date", "Status", "Amount"] as const;

export function DashboardPage() {
  const navigate = useNavigate();
  const stats = useDashboardStats().data;
  const recentRows = useRecentInvoices().data;
  const recent = recentRows ?? [];
  useEffect(() => {
    if (stats && recentRows) markFirstFigures();
  }, [stats, recentRows]);
  const currency = useBusinessCurrency();

  return (
    <div className="flex h-full min-h-0 flex-col gap-4">
      <div className="flex items-center justify-between">
        <h2 className="text-sm font-semibold">Dashboard</h2>
        <Button size="sm" onClick={() => navigate("/invoices/new")}>
          <Plus className="size-3.5" />
          New Invoice
        </Button>
      </div>

      <div className="grid grid-cols-2 gap-3 md:grid-cols-3 lg:grid-cols-4">
        {DASHBOARD_STAT_CARDS.map((card) => {
          const value = stats?.[card.key] ?? 0;
          const Icon = card.icon;
          return (
            <div key={card.key} data-stat={card.key} className="rounded-lg border bg-card p-4">
              <div className="flex items-center justify-between">
                <span className="text-xs font-medium uppercase tracking-wider text-muted-foreground">{card.label}</span>
                <Icon className={cn("size-4", card.color)} />
              </div>
              <StatFigure card={card} value={value} currency={currency} />
              <p className="mt-1 text-xs text-muted-foreground">{card.desc}</p>
            </div>
          );
        })}
      </div>

      <div className="flex min-h-0 flex-1 flex-col rounded-lg border bg-card">
        <div className="border-b px-4 py-2 text-xs font-medium uppercase tracking-wider text-muted-foreground">Recent Invoices</div>
        {recent.length === 0 ? (
          <div className="flex flex-1 items-center justify-center py-8 text-sm text-muted-foreground">No invoices yet</div>
        ) : (
          <div className="min-h-0 flex-1 overflow-auto">
            <table className="w-full border-collapse text-sm">
              <thead className="sticky top-0 z-10 bg-muted">
                <tr className="text-left text-[10px] font-semibold uppercase tracking-wider text-muted-foreground">
                  {RECENT_COLUMNS.map((label) => (
                    <th
                      key={label}
                      // The customer takes the width the other columns leave, and cuts a long name.
                      className={cn("px-4 py-2 font-semibold", label === "Amount" && "text-right", label === "Customer" && "w-full")}
                    >
                      {label}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {recent.map((invoice) => (
                  <ListRow
                    key={invoice.id}
                    data-invoice-id={invoice.id}
                    className="even:bg-muted/20"
                    onOpen={() => navigate(`/invoices/${invoice.id}`)}
                  >
                    <TextCell text={invoice.number} className="max-w-48 px-4 font-mono font-semibold" />
                    <TextCell text={invoice.display_name} className="px-4 font-medium" />
                    <td className="whitespace-nowrap px-4 py-2 text-muted-foreground">{invoice.due_date}</td>
                    <td className="whitespace-nowrap px-4 py-2">
                      <InvoiceStatusBadge status={invoice.status} />
                    </td>
                    <td data-col="amount" className="whitespace-nowrap px-4 py-2 text-right tabular-nums">
                      <Money amount={invoice.total_amount} currency={invoice.currency} />
                    </td>
                  </ListRow>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </div>
    </div>
  );
}
