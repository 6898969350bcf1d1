import { useRef, useState } from "react";
import { useNavigate, useParams } from "react-router";
import { CheckCircleIcon, EyeIcon, PenIcon, Trash2Icon } from "lucide-react";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  AlertDialogTrigger,
  Button,
  CenteredText,
  toast,
} from "@/ui";
import { DetailField } from "@/ui";
import { DocumentDetailLayout } from "@/documents";
import { formatOptionalDate } from "@/data";
import { useInvoiceDetail, useMarkInvoicePaid, useVoidInvoice } from "./hooks";
import { InvoiceStatusBadge } from "./invoice-status-badge";
import { invoiceStatusDetailLabel } from "./status";

export function InvoiceDetailPage() {
  const { id = "" } = useParams();
  const navigate = useNavigate();
  const { data, isLoading } = useInvoiceDetail(id);
  const markPaid = useMarkInvoicePaid();
  const voidMutation = useVoidInvoice();
  const [voidOpen, setVoidOpen] = useState(false);
  // Closing the question gives the focus back to Void; once voided, Void goes away, so
  // the focus goes to Preview, the action a void invoice keeps.
  const voiding = useRef(false);
  const previewButton = useRef<HTMLButtonElement>(null);
  // From the click until the write has ended: a second click opens no second question.
  const [markingPaid, setMarkingPaid] = useState(false);

  if (isLoading) return <CenteredText>Loading…</CenteredText>;
  const inv = data?.inv;
  if (!inv) return <CenteredText>Invoice not found</CenteredText>;

  const isVoid = inv.status === "void";

  const onMarkPaid = async () => {
    if (markingPaid) return;
    setMarkingPaid(true);
    try {
      // The shell's confirm is a native yes/no box answered through a promise.
      const yes = await window.confirm("Mark this invoice as paid?");
      if (!yes) return;
      await markPaid.mutateAsync(inv.id);
      toast.success("Invoice marked as paid");
    } catch (error) {
      console.error(error);
    } finally {
      setMarkingPaid(false);
    }
  };

  const onVoid = async () => {
    voiding.current = true;
    setVoidOpen(false);
    try {
      await voidMutation.mutateAsync(inv.id);
      toast.success("Invoice voided");
    } catch (error) {
      console.error(error);
    }
  };

  return (
    <AlertDialog open={voidOpen} onOpenChange={setVoidOpen}>
      <DocumentDetailLayout
        backTo="/invoices"
        backLabel="Invoices"
        actions={
          <>
            <InvoiceStatusBadge status={inv.status} label={invoiceStatusDetailLabel} />
            <Button ref={previewButton} variant="outline" size="sm" className="h-7 text-xs" onClick={() => navigate(`/invoices/${inv.id}/preview`)}>
              <EyeIcon className="size-3.5" />
              Preview
            </Button>
            {!isVoid && inv.status !== "paid" && (
              <Button size="sm" className="h-7 text-xs" disabled={markingPaid || markPaid.isPending} onClick={onMarkPaid}>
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
              <AlertDialogTrigger asChild>
                <Button variant="outline" size="sm" className="h-7 text-xs text-destructive hover:text-destructive">
                  <Trash2Icon className="size-3.5" />
                  Void
                </Button>
              </AlertDialogTrigger>
            )}
          </>
        }
        header={
          <div className="grid grid-cols-[fit-content(40%)_minmax(8rem,1fr)_auto_auto_auto] gap-x-8 gap-y-3 border-b px-4 py-3">
            <DetailField label="Invoice #" value={inv.number} valueClassName="font-mono" />
            <DetailField label="Customer" value={inv.contact_name} className="col-start-2" />
            {/* The dates keep their width and the customer keeps at least 8rem; the number takes
                what is left, up to 40 %, and breaks when it is longer. */}
            <DetailField label="Issued" value={inv.issue_date} className="col-start-3" valueClassName="whitespace-nowrap" />
            <DetailField label="Due" value={inv.due_date} className="col-start-4" valueClassName="whitespace-nowrap" />
            <DetailField label="Paid" value={formatOptionalDate(inv.paid_at)} highlight className="col-start-5" valueClassName="whitespace-nowrap" />
            {(inv.po_number || inv.reference) && (
              <div className="col-span-4 col-start-2 flex gap-8">
                <DetailField label="Customer PO" value={inv.po_number} />
                <DetailField label="Reference" value={inv.reference} />
              </div>
            )}
          </div>
        }
        doc={inv}
        lineItems={data.lineItems}
        totalLabel="Total Due"
      >
        <AlertDialogContent
          onCloseAutoFocus={(event) => {
            if (!voiding.current) return;
            voiding.current = false;
            event.preventDefault();
            previewButton.current?.focus();
          }}
        >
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
      </DocumentDetailLayout>
    </AlertDialog>
  );
}
