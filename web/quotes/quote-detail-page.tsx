import { useState } from "react";
import { useNavigate, useParams } from "react-router";
import { EyeIcon, FileTextIcon, SquarePenIcon } from "lucide-react";
import { DocumentDetailLayout } from "@/documents";
import { DetailField } from "@/ui";
import { Badge, Button, CenteredText, toast } from "@/ui";
import { canConvertQuote, quoteStatusBadge } from "./status";
import { useConvertQuoteToInvoice, useQuoteDetail } from "./hooks";

export function QuoteDetailPage() {
  const { id = "" } = useParams();
  const navigate = useNavigate();
  const { data, isLoading } = useQuoteDetail(id);
  const convert = useConvertQuoteToInvoice();
  // Covers the confirm box as well as the write, so one click makes at most one invoice.
  const [converting, setConverting] = useState(false);

  if (isLoading) return <CenteredText>Loading…</CenteredText>;
  const quote = data?.quote;
  if (!quote) return <CenteredText>Quote not found</CenteredText>;

  const onConvert = async () => {
    if (converting) return;
    setConverting(true);
    try {
      // The shell answers the page's confirm with a promise from its native yes/no box.
      const yes = await window.confirm("Convert this quote to an invoice?");
      if (!yes) return;
      const invoiceId = await convert.mutateAsync(quote.id);
      toast.success("Invoice created from quote");
      navigate(`/invoices/${invoiceId}`);
    } catch (error) {
      console.error(error);
      toast.error("Failed to convert quote");
    } finally {
      setConverting(false);
    }
  };

  return (
    <DocumentDetailLayout
      backTo="/quotes"
      backLabel="Quotes"
      actions={
        <>
          <Badge data-status={quote.status} variant={quoteStatusBadge(quote.status)} className="capitalize">
            {quote.status}
          </Badge>
          {canConvertQuote(quote.status) && (
            <Button size="sm" className="h-7 text-xs" disabled={converting || convert.isPending} onClick={onConvert}>
              <FileTextIcon className="size-3.5" />
              Convert to Invoice
            </Button>
          )}
          <Button size="sm" variant="outline" className="h-7 text-xs" onClick={() => navigate(`/quotes/${quote.id}/preview`)}>
            <EyeIcon className="size-3.5" />
            Preview
          </Button>
          <Button size="sm" variant="outline" className="h-7 text-xs" onClick={() => navigate(`/quotes/${quote.id}/edit`)}>
            <SquarePenIcon className="size-3.5" />
            Edit
          </Button>
        </>
      }
      header={
        <div className="grid grid-cols-4 gap-x-8 gap-y-3 border-b px-4 py-3">
          <DetailField label="Quote #" value={quote.number} valueClassName="font-normal" />
          <DetailField label="Customer" value={quote.contact_name} valueClassName="font-normal" />
          <DetailField label="Issued" value={quote.issue_date} valueClassName="font-normal" />
          <DetailField label="Valid Until" value={quote.expiry_date} valueClassName="font-normal" />
          {quote.reference && (
            <>
              <div />
              <DetailField label="Reference" value={quote.reference} className="col-span-3" valueClassName="font-normal" />
            </>
          )}
        </div>
      }
      doc={quote}
      lineItems={data.lineItems}
      totalLabel="Total"
    />
  );
}
