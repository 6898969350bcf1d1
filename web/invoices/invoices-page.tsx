import { useState } from "react";
import { useNavigate } from "react-router";
import { DownloadIcon } from "lucide-react";
import { Button, ListPage, ListRow, Money, NUMBER_CELL_CLASSES, TextCell, useListPage, type ListColumn } from "@/ui";
import { exportInvoicesCsv } from "./csv";
import { useInvoices } from "./hooks";
import { InvoiceStatusBadge } from "./invoice-status-badge";
import { INVOICE_STATUS_FILTERS, invoiceStatusLabel } from "./status";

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
  const list = useListPage(useInvoices, "all");

  const startExport = async () => {
    setExporting(true);
    try {
      await exportInvoicesCsv({ status: list.filter, search: list.search || undefined });
    } catch (error) {
      // An export shows no message; the console keeps the cause.
      console.error(error);
    } finally {
      setExporting(false);
    }
  };

  return (
    <ListPage
      list={list}
      searchPlaceholder="Search invoices…"
      filterTabs={{ filters: INVOICE_STATUS_FILTERS, label: invoiceStatusLabel }}
      actions={
        <Button variant="outline" size="sm" className="h-7 text-xs" disabled={exporting} onClick={startExport}>
          <DownloadIcon className="size-3.5" />
          {exporting ? "Exporting…" : "Export CSV"}
        </Button>
      }
      newRecord={{ label: "New Invoice", onClick: () => navigate("/invoices/new") }}
      columns={COLUMNS}
      emptyText="No invoices found"
    >
      {list.rows.map((invoice) => (
        <ListRow key={invoice.id} data-invoice-id={invoice.id} onOpen={() => navigate(`/invoices/${invoice.id}`)}>
          <TextCell text={invoice.number} className={NUMBER_CELL_CLASSES} />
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
