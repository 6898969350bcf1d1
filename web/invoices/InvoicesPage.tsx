import { useState } from "react";
import { useNavigate } from "react-router";
import { DownloadIcon, PlusIcon, SearchIcon } from "lucide-react";
import { formatMoney } from "@/data";
import { Badge, Button, Input, Pagination, Tabs, TabsList, TabsTrigger, usePagination } from "@/ui";
import { exportInvoicesCsv } from "./csv";
import { useInvoices } from "./hooks";
import { INVOICE_STATUS_FILTERS, invoiceStatusBadge, invoiceStatusLabel, type InvoiceStatusFilter } from "./status";

const PAGE_SIZE = 25;
const COLUMN_COUNT = 7;

export function InvoicesPage() {
  const navigate = useNavigate();
  const [status, setStatus] = useState<InvoiceStatusFilter>("all");
  const [search, setSearch] = useState("");
  const [exporting, setExporting] = useState(false);
  const { page, setPage, total, setTotal, totalPages } = usePagination();
  const { data, isLoading } = useInvoices(status, page, PAGE_SIZE, search || undefined);

  // Copied during render so the pager follows the result at once.
  if (data && data.total !== total) setTotal(data.total);
  const rows = data?.data ?? [];

  const startExport = async () => {
    setExporting(true);
    try {
      await exportInvoicesCsv({ status, search: search || undefined });
    } catch (error) {
      // An export shows no message; the console keeps the cause.
      console.error(error);
    } finally {
      setExporting(false);
    }
  };

  return (
    <div className="flex h-full min-h-0 flex-col">
      <div className="flex flex-wrap items-center gap-2 border-b px-4 py-2">
        <div className="relative w-full max-w-xs">
          <SearchIcon className="pointer-events-none absolute top-1/2 left-2.5 size-3.5 -translate-y-1/2 text-muted-foreground" />
          <Input
            type="text"
            value={search}
            placeholder="Search invoices…"
            className="h-8 pl-8 text-sm"
            onChange={(event) => {
              setSearch(event.target.value);
              setPage(1);
            }}
          />
        </div>
        <Tabs
          value={status}
          onValueChange={(value) => {
            setStatus(value as InvoiceStatusFilter);
            setPage(1);
          }}
        >
          <TabsList className="h-8">
            {INVOICE_STATUS_FILTERS.map((filter) => (
              <TabsTrigger key={filter} value={filter} className="px-2.5 text-xs capitalize">
                {invoiceStatusLabel(filter)}
              </TabsTrigger>
            ))}
          </TabsList>
        </Tabs>
        <Button variant="outline" size="sm" className="h-7 text-xs" disabled={exporting} onClick={startExport}>
          <DownloadIcon className="size-3.5" />
          {exporting ? "Exporting…" : "Export CSV"}
        </Button>
        <Button size="sm" className="ml-auto h-7 text-xs" onClick={() => navigate("/invoices/new")}>
          <PlusIcon className="size-3.5" />
          New Invoice
        </Button>
      </div>

      <div className="min-h-0 flex-1 overflow-auto">
        <table className="w-full border-collapse text-sm">
          <thead className="sticky top-0 z-10 bg-muted">
            <tr className="text-left text-[10px] font-semibold uppercase tracking-wider text-muted-foreground">
              <th className="px-4 py-2 font-semibold">Number</th>
              <th className="px-4 py-2 font-semibold">Customer</th>
              <th className="px-4 py-2 font-semibold">Issued</th>
              <th className="px-4 py-2 font-semibold">Due</th>
              <th className="px-4 py-2 font-semibold">Status</th>
              <th className="px-4 py-2 text-right font-semibold">Total</th>
              <th className="px-4 py-2 text-right font-semibold">Outstanding</th>
            </tr>
          </thead>
          <tbody>
            {isLoading ? (
              <tr>
                <td colSpan={COLUMN_COUNT} className="px-4 py-6 text-center text-muted-foreground">
                  Loading…
                </td>
              </tr>
            ) : rows.length === 0 ? (
              <tr>
                <td colSpan={COLUMN_COUNT} className="px-4 py-6 text-center text-muted-foreground">
                  No invoices found
                </td>
              </tr>
            ) : (
              rows.map((invoice) => (
                <tr
                  key={invoice.id}
                  data-invoice-id={invoice.id}
                  className="cursor-pointer border-b even:bg-muted/30 hover:bg-accent/50"
                  onClick={() => navigate(`/invoices/${invoice.id}`)}
                >
                  <td className="px-4 py-2 font-mono font-semibold">{invoice.number}</td>
                  <td className="px-4 py-2">{invoice.display_name}</td>
                  <td className="px-4 py-2 text-muted-foreground">{invoice.issue_date}</td>
                  <td className="px-4 py-2 text-muted-foreground">{invoice.due_date}</td>
                  <td className="px-4 py-2">
                    <Badge variant={invoiceStatusBadge(invoice.status)} className="capitalize">
                      {invoiceStatusLabel(invoice.status)}
                    </Badge>
                  </td>
                  <td data-col="total" className="px-4 py-2 text-right tabular-nums">
                    {formatMoney(invoice.total, invoice.currency)}
                  </td>
                  <td data-col="outstanding" className="px-4 py-2 text-right tabular-nums">
                    {invoice.outstanding > 0.001 ? formatMoney(invoice.outstanding, invoice.currency) : "—"}
                  </td>
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>

      <div className="shrink-0 border-t bg-card">
        <Pagination page={page} totalPages={totalPages} total={total} onPageChange={setPage} />
      </div>
    </div>
  );
}
