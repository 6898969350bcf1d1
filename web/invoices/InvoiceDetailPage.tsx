import { useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { ArrowLeftIcon, CheckCircleIcon, EyeIcon, PenIcon, Trash2Icon } from "lucide-react";
import { formatMoney } from "@/data";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Badge,
  Button,
  toast,
} from "@/ui";
import { DetailField } from "./DetailField";
import { DocumentTotalsBox } from "./DocumentTotalsBox";
import { formatOptionalDate } from "./dates";
import { computeDocumentTotals, lineGrossAmount } from "./documentTotals";
import { toDisplayLines } from "./editorLines";
import { useInvoiceDetail, useMarkInvoicePaid, useVoidInvoice } from "./hooks";
import { invoiceStatusBadge, invoiceStatusDetailLabel } from "./status";

/** 12.5 gives 12.5%; nothing above 0 gives a dash. */
function percentText(value: number): string {
  return value > 0 ? `${value}%` : "—";
}

export function InvoiceDetailPage() {
  const { id = "" } = useParams();
  const navigate = useNavigate();
  const { data, isLoading } = useInvoiceDetail(id);
  const markPaid = useMarkInvoicePaid();
  const voidMutation = useVoidInvoice();
  const [voidOpen, setVoidOpen] = useState(false);

  if (isLoading) {
    return <div className="flex h-full items-center justify-center text-sm text-muted-foreground">Loading…</div>;
  }
  const inv = data?.inv;
  if (!inv) {
    return <div className="flex h-full items-center justify-center text-sm text-muted-foreground">Invoice not found</div>;
  }

  const lines = toDisplayLines(data.lineItems);
  const totals = computeDocumentTotals(lines, inv.discount_percent);
  const money = (amount: number) => formatMoney(amount, inv.currency);
  const isVoid = inv.status === "void";

  const onMarkPaid = async () => {
    // The shell's confirm is a native yes/no box answered through a promise.
    const yes = await window.confirm("Mark this invoice as paid?");
    if (!yes) return;
    try {
      await markPaid.mutateAsync(inv.id);
      toast.success("Invoice marked as paid");
    } catch (error) {
      console.error(error);
    }
  };

  const onVoid = async () => {
    setVoidOpen(false);
    try {
      await voidMutation.mutateAsync(inv.id);
      toast.success("Invoice voided");
    } catch (error) {
      console.error(error);
    }
  };

  return (
    <div className="flex h-full min-h-0 flex-col">
      <div className="flex items-center gap-2 border-b px-4 py-2">
        <Link to="/invoices" className="flex items-center gap-1 text-sm text-muted-foreground hover:text-foreground">
          <ArrowLeftIcon className="size-4" />
          Invoices
        </Link>
        <div className="ml-auto flex items-center gap-2">
          <Badge data-status={inv.status} variant={invoiceStatusBadge(inv.status)} className="capitalize">
            {invoiceStatusDetailLabel(inv.status)}
          </Badge>
          <Button variant="outline" size="sm" className="h-7 text-xs" onClick={() => navigate(`/invoices/${inv.id}/preview`)}>
            <EyeIcon className="size-3.5" />
            Preview
          </Button>
          {!isVoid && inv.status !== "paid" && (
            <Button size="sm" className="h-7 text-xs" onClick={onMarkPaid}>
              <CheckCircleIcon className="size-3.5" />
              Mark Paid
            </Button>
          )}
          {!isVoid && (
            <Button variant="outline" size="sm" className="h-7 text-xs" onClick={() => navigate(`/invoices/${inv.id}/edit`)}>
              <PenIcon className="size-3.5" />
              Edit
            </Button>
          )}
          {!isVoid && inv.status !== "paid" && inv.status !== "partiallyPaid" && (
            <Button
              variant="outline"
              size="sm"
              className="h-7 text-xs text-destructive hover:text-destructive"
              onClick={() => setVoidOpen(true)}
            >
              <Trash2Icon className="size-3.5" />
              Void
            </Button>
          )}
        </div>
      </div>

      <div className="grid grid-cols-[auto_minmax(0,1fr)_auto_auto_auto] gap-x-8 gap-y-3 border-b px-4 py-3">
        <DetailField label="Invoice #" value={inv.number} valueClassName="font-mono" />
        <DetailField label="Customer" value={inv.contact_name} className="col-start-2" />
        <DetailField label="Issued" value={inv.issue_date} className="col-start-3" />
        <DetailField label="Due" value={inv.due_date} className="col-start-4" />
        <DetailField label="Paid" value={formatOptionalDate(inv.paid_at)} highlight className="col-start-5" />
        {(inv.po_number || inv.reference) && (
          <div className="col-span-4 col-start-2 flex gap-8">
            <DetailField label="Customer PO" value={inv.po_number} />
            <DetailField label="Reference" value={inv.reference} />
          </div>
        )}
      </div>

      <div className="min-h-0 flex-1 overflow-auto">
        <table className="w-full border-collapse text-sm">
          <thead className="sticky top-0 z-10 bg-muted">
            <tr className="text-[10px] font-semibold uppercase tracking-wider text-muted-foreground">
              <th className="px-4 py-2 text-left font-semibold">Description</th>
              <th className="px-4 py-2 text-right font-semibold">Qty</th>
              <th className="px-4 py-2 text-right font-semibold">Unit Price</th>
              <th className="px-4 py-2 text-right font-semibold">Amount</th>
              <th className="px-4 py-2 text-right font-semibold">Disc%</th>
              <th className="px-4 py-2 text-right font-semibold">Tax%</th>
              <th className="px-4 py-2 text-right font-semibold">Total</th>
            </tr>
          </thead>
          <tbody>
            {lines.map((line) => (
              <tr key={line._key} data-line-id={line._key} className="border-b even:bg-muted/30">
                <td className="px-4 py-2">{line.item_description}</td>
                <td className="px-4 py-2 text-right tabular-nums">
                  {line.quantity}
                  {line.unit ? ` ${line.unit}` : ""}
                </td>
                <td className="px-4 py-2 text-right tabular-nums">{money(line.unit_price)}</td>
                <td className="px-4 py-2 text-right tabular-nums">{money(line.quantity * line.unit_price)}</td>
                <td className="px-4 py-2 text-right tabular-nums">{percentText(line.discount_percent)}</td>
                <td className="px-4 py-2 text-right tabular-nums">{percentText(line.tax_rate)}</td>
                <td className="px-4 py-2 text-right font-medium tabular-nums">{money(lineGrossAmount(line))}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>

      <div className="flex shrink-0 gap-6 border-t px-4 py-3">
        <div className="flex min-w-0 flex-1 gap-6">
          {inv.notes && (
            <div className="min-w-0 flex-1">
              <div className="text-[10px] font-medium uppercase tracking-wide text-muted-foreground">Notes</div>
              <p className="whitespace-pre-wrap text-sm">{inv.notes}</p>
            </div>
          )}
          {inv.terms_and_conditions && (
            <div className="min-w-0 flex-1">
              <div className="text-[10px] font-medium uppercase tracking-wide text-muted-foreground">Terms</div>
              <p className="whitespace-pre-wrap text-sm">{inv.terms_and_conditions}</p>
            </div>
          )}
        </div>
        <DocumentTotalsBox totals={totals} discountPercent={inv.discount_percent} currency={inv.currency} totalLabel="Total Due" />
      </div>

      <AlertDialog open={voidOpen} onOpenChange={setVoidOpen}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{`Void invoice ${inv.number}?`}</AlertDialogTitle>
            <AlertDialogDescription asChild>
              <div className="flex flex-col gap-2">
                <p>
                  This will permanently cancel the invoice. <strong>This action cannot be undone.</strong>
                </p>
                <p className="text-muted-foreground">
                  The invoice will be marked as void and can no longer be edited, paid, or sent. A voided invoice remains
                  on record for audit purposes.
                </p>
              </div>
            </AlertDialogDescription>
          </AlertDialogHeader>
          <AlertDialogFooter>
            <AlertDialogCancel>Cancel</AlertDialogCancel>
            <AlertDialogAction className="bg-destructive text-white hover:bg-destructive/90" onClick={onVoid}>
              Yes, void this invoice
            </AlertDialogAction>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
