import { useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { ArrowLeftIcon, EyeIcon, FileTextIcon, SquarePenIcon } from "lucide-react";
import { DetailField, DocumentLinesTable, DocumentNotes, DocumentTotalsBox, computeDocumentTotals, toDisplayLines } from "@/invoices";
import { Badge, Button, toast } from "@/ui";
import { canConvertQuote, quoteStatusBadge } from "./constants";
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

  const lines = toDisplayLines(data.lineItems);
  const totals = computeDocumentTotals(lines, quote.discount_percent);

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
    <div className="flex h-full min-h-0 flex-col">
      <div className="flex items-center gap-2 border-b px-4 py-2">
        <Link to="/quotes" className="flex items-center gap-1 text-sm text-muted-foreground hover:text-foreground">
          <ArrowLeftIcon className="size-4" />
          Quotes
        </Link>
        <div className="ml-auto flex items-center gap-2">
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
        </div>
      </div>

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

      <div className="min-h-0 flex-1 overflow-auto">
        <DocumentLinesTable lines={lines} currency={quote.currency} />
      </div>

      <div className="flex shrink-0 gap-6 border-t px-4 py-3">
        <DocumentNotes notes={quote.notes} terms={quote.terms_and_conditions} />
        <DocumentTotalsBox totals={totals} discountPercent={quote.discount_percent} currency={quote.currency} totalLabel="Total" />
      </div>
    </div>
  );
}

function CenteredText({ children }: { children: string }) {
  return <div className="flex h-full items-center justify-center text-sm text-muted-foreground">{children}</div>;
}

