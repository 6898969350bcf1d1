import { useState } from "react";
import { useNavigate } from "react-router";
import { DownloadIcon, PlusIcon } from "lucide-react";
import { Button, FilterTabs, ListPage, ListRow, Money, SearchField, TextCell, useFollowTotal, usePageFilter, usePagination, type ListColumn } from "@/ui";
import { exportInvoicesCsv } from "./csv";
import { useInvoices } from "./hooks";
import { InvoiceStatusBadge } from "./invoice-status-badge";
import { INVOICE_STATUS_FILTERS, invoiceStatusLabel, type InvoiceStatusFilter } from "./status";

const PAGE_SIZE = 25;
const COLUMNS: ListColumn[] = [
  { label: "Number" },
  // The customer takes the width the other columns leave.
  { label: "Customer", className: "w-full" },
  { label: "Issued" },
  { label: "Due" },
  { label: "Status" },
  { label: "Total", align: "right" },
  { label: "Outstanding", align: "right" },
];

export function InvoicesPage() {
  const navigate = useNavigate();
  const [exporting, setExporting] = useState(false);
  const pagination = usePagination();
  const [status, setStatus] = usePageFilter<InvoiceStatusFilter>("all", pagination);
  const [search, setSearch] = usePageFilter("", pagination);
  const { data, isLoading } = useInvoices(status, pagination.page, PAGE_SIZE, search || undefined);
  useFollowTotal(pagination, data);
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
    <ListPage
      toolbar={
        <>
          <SearchField value={search} placeholder="Search invoices…" onValueChange={setSearch} />
          <FilterTabs
            value={status}
            filters={INVOICE_STATUS_FILTERS}
            label={invoiceStatusLabel}
            onValueChange={setStatus}
          />
          <Button variant="outline" size="sm" className="h-7 text-xs" disabled={exporting} onClick={startExport}>
            <DownloadIcon className="size-3.5" />
            {exporting ? "Exporting…" : "Export CSV"}
          </Button>
          <Button size="sm" className="ml-auto h-7 text-xs" onClick={() => navigate("/invoices/new")}>
            <PlusIcon className="size-3.5" />
            New Invoice
          </Button>
        </>
      }
      columns={COLUMNS}
      isLoading={isLoading}
      emptyText="No invoices found"
      pagination={pagination}
    >
      {rows.map((invoice) => (
        <ListRow key={invoice.id} data-invoice-id={invoice.id} onOpen={() => navigate(`/invoices/${invoice.id}`)}>
          <TextCell text={invoice.number} className="max-w-48 font-mono font-semibold" />
          <TextCell text={invoice.display_name} />
          <td className="whitespace-nowrap py-2 text-muted-foreground">{invoice.issue_date}</td>
          <td className="whitespace-nowrap py-2 text-muted-foreground">{invoice.due_date}</td>
          <td className="whitespace-nowrap py-2">
            <InvoiceStatusBadge status={invoice.status} />
          </td>
          <td data-col="total" className="whitespace-nowrap py-2 text-right tabular-nums">
            <Money amount={invoice.total} currency={invoice.currency} />
          </td>
          <td data-col="outstanding" className="whitespace-nowrap py-2 text-right tabular-nums">
            {invoice.outstanding > 0.001 ? <Money amount={invoice.outstanding} currency={invoice.currency} /> : "—"}
          </td>
        </ListRow>
      ))}
    </ListPage>
  );
}
