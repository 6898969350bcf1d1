import { useEffect, useState } from "react";
import { Controller, useForm } from "react-hook-form";
import { useNavigate, useParams } from "react-router";
import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from "lucide-react";
import {
  ContactPicker,
  DocumentTotalsBox,
  FormField,
  LineItemsEditor,
  addDays,
  computeDocumentTotals,
  newEditorLine,
  toEditorLines,
  toIsoDate,
  toLineItemInputs,
  type EditorLine,
} from "@/invoices";
import { Button, Input, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Textarea, toast } from "@/ui";
import { QUOTE_STATUSES, QUOTE_VALIDITY_DAYS } from "./constants";
import { useCreateQuote, useNextQuoteNumber, useQuoteForEdit, useUpdateQuote } from "./hooks";
import type { Quote, QuoteInput } from "./types";

function initialValues(): QuoteInput {
  const now = new Date();
  return {
    number: "",
    status: "draft",
    issue_date: toIsoDate(now),
    expiry_date: toIsoDate(addDays(now, QUOTE_VALIDITY_DAYS)),
    contact_id: null,
    currency: "ZAR",
    exchange_rate: 1,
    discount_percent: 0,
    discount_label: "Discount",
    notes: "",
    terms_and_conditions: "",
    reference: "",
  };
}

function inputOf(quote: Quote): QuoteInput {
  return {
    number: quote.number,
    status: quote.status,
    issue_date: quote.issue_date,
    expiry_date: quote.expiry_date,
    contact_id: quote.contact_id,
    currency: quote.currency,
    exchange_rate: quote.exchange_rate,
    discount_percent: quote.discount_percent,
    discount_label: quote.discount_label,
    notes: quote.notes,
    terms_and_conditions: quote.terms_and_conditions,
    reference: quote.reference,
  };
}

export function QuoteFormPage() {
  const { id } = useParams();
  const isEdit = !!id;
  const navigate = useNavigate();
  const [initial] = useState(initialValues);
  const { register, control, handleSubmit, reset, setValue, watch } = useForm<QuoteInput>({ defaultValues: initial });
  const proposal = useNextQuoteNumber(!isEdit);
  const stored = useQuoteForEdit(id);
  const createQuote = useCreateQuote();
  const updateQuote = useUpdateQuote();
  const [saving, setSaving] = useState(false);
  const [lines, setLines] = useState<EditorLine[]>([]);

  const proposed = proposal.data;
  useEffect(() => {
    if (isEdit || !proposed) return;
    setValue("number", proposed.number);
    setValue("currency", proposed.currency);
    // One blank line at the business default rate, unless the user already added lines.
    setLines((current) => (current.length > 0 ? current : [{ ...newEditorLine(), tax_rate: proposed.tax }]));
  }, [isEdit, proposed, setValue]);

  const loaded = stored.data;
  useEffect(() => {
    if (!isEdit || !loaded?.quote) return;
    reset(inputOf(loaded.quote));
    setLines(toEditorLines(loaded.items, 15));
  }, [isEdit, loaded, reset]);

  const number = watch("number");
  const discountPercent = watch("discount_percent") ?? 0;
  const currency = watch("currency") || "ZAR";
  const totals = computeDocumentTotals(lines, discountPercent);

  const onSubmit = async (values: QuoteInput) => {
    setSaving(true);
    const lineItems = toLineItemInputs(lines);
    try {
      if (isEdit) {
        await updateQuote.mutateAsync({ id: id!, data: values, lineItems });
        toast.success("Quote updated");
        navigate(`/quotes/${id}`);
      } else {
        const newId = await createQuote.mutateAsync({ data: values, lineItems, incrementNumber: true });
        toast.success("Quote created");
        navigate(`/quotes/${newId}`);
      }
    } catch (error) {
      console.error(error);
      toast.error("Failed to save quote");
    } finally {
      setSaving(false);
    }
  };

  return (
    <form className="flex h-full min-h-0 flex-col" onSubmit={handleSubmit(onSubmit)}>
      <div className="flex items-center gap-2 border-b px-4 py-2">
        <Button type="button" variant="ghost" size="sm" className="h-7 text-xs" onClick={() => navigate(-1)}>
          <ArrowLeftIcon className="size-3.5" />
          Back
        </Button>
        <div className="ml-auto flex items-center gap-3">
          <span data-caption className="text-sm font-medium">
            {isEdit ? `Edit ${number}` : "New Quote"}
          </span>
          <Button type="submit" size="sm" className="h-7 text-xs" disabled={saving}>
            {saving ? <LoaderCircleIcon className="size-3.5 animate-spin" /> : <SaveIcon className="size-3.5" />}
            {isEdit ? "Save Changes" : "Create Quote"}
          </Button>
        </div>
      </div>

      <div className="flex flex-col gap-3 border-b px-4 py-3">
        <div className="grid grid-cols-[120px_minmax(0,1fr)_120px_120px_120px] gap-3">
          <FormField label="Quote #" htmlFor="quote-number">
            <Input id="quote-number" className="h-8 font-mono text-sm" {...register("number")} />
          </FormField>
          <FormField label="Customer" htmlFor="quote-customer">
            <Controller
              control={control}
              name="contact_id"
              render={({ field }) => (
                <ContactPicker id="quote-customer" role="client" value={field.value} onChange={field.onChange} />
              )}
            />
          </FormField>
          <FormField label="Status" htmlFor="quote-status">
            <Controller
              control={control}
              name="status"
              render={({ field }) => (
                // Keyed by value, so a reset to a stored quote shows its status.
                <Select key={field.value} value={field.value} onValueChange={field.onChange}>
                  <SelectTrigger id="quote-status" size="sm" className="h-8 w-full capitalize">
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent>
                    {QUOTE_STATUSES.map((status) => (
                      <SelectItem key={status} value={status} className="capitalize">
                        {status}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              )}
            />
          </FormField>
          <FormField label="Issue Date" htmlFor="quote-issue-date">
            <Input id="quote-issue-date" type="date" className="h-8 text-sm" {...register("issue_date")} />
          </FormField>
          <FormField label="Valid Until" htmlFor="quote-expiry-date">
            <Input id="quote-expiry-date" type="date" className="h-8 text-sm" {...register("expiry_date")} />
          </FormField>
        </div>
        <div className="grid grid-cols-[200px_200px] gap-3">
          <FormField label="Your Reference" htmlFor="quote-reference">
            <Input id="quote-reference" className="h-8 text-sm" placeholder="Internal ref" {...register("reference")} />
          </FormField>
          <FormField label="Discount Label" htmlFor="quote-discount-label">
            <Input id="quote-discount-label" className="h-8 text-sm" {...register("discount_label")} />
          </FormField>
        </div>
      </div>

      <div className="min-h-0 flex-1 overflow-auto px-4 py-3">
        <LineItemsEditor
          items={lines}
          onChange={setLines}
          docDiscountPercent={discountPercent}
          onDocDiscountChange={(value) => setValue("discount_percent", value)}
          currency={currency}
        />
      </div>

      <div className="flex shrink-0 gap-6 border-t px-4 py-3">
        <div className="grid min-w-0 flex-1 grid-cols-2 gap-3">
          <FormField label="Notes" htmlFor="quote-notes">
            <Textarea
              id="quote-notes"
              className="resize-none text-sm"
              placeholder="Notes to the customer (printed on quote)…"
              {...register("notes")}
            />
          </FormField>
          <FormField label="Terms & Conditions" htmlFor="quote-terms">
            <Textarea
              id="quote-terms"
              className="resize-none text-sm"
              placeholder="Validity period, assumptions, etc.…"
              {...register("terms_and_conditions")}
            />
          </FormField>
        </div>
        <DocumentTotalsBox
          totals={totals}
          discountPercent={discountPercent}
          currency={currency}
          totalLabel="Total"
        />
      </div>
    </form>
  );
}
