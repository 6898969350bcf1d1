import { useEffect, useState } from "react";
import { Controller, useForm } from "react-hook-form";
import { useNavigate, useParams } from "react-router";
import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from "lucide-react";
import { Button, Input, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Textarea, toast } from "@/ui";
import { ContactPicker } from "./ContactPicker";
import { DocumentTotalsBox } from "./DocumentTotalsBox";
import { FormField } from "./FormField";
import { LineItemsEditor } from "./LineItemsEditor";
import { addDays, toIsoDate } from "./dates";
import { computeDocumentTotals, type EditorLine } from "./documentTotals";
import { newEditorLine, toEditorLines, toLineItemInputs } from "./editorLines";
import { useCreateInvoice, useInvoiceForEdit, useNextInvoiceNumber, useUpdateInvoice } from "./hooks";
import { INVOICE_STATUSES, invoiceStatusLabel } from "./status";
import type { Invoice, InvoiceInput } from "./types";

function initialValues(): InvoiceInput {
  const now = new Date();
  return {
    number: "",
    status: "draft",
    issue_date: toIsoDate(now),
    due_date: toIsoDate(addDays(now, 30)),
    contact_id: null,
    currency: "ZAR",
    exchange_rate: 1,
    discount_percent: 0,
    discount_label: "Discount",
    notes: "",
    terms_and_conditions: "",
    po_number: "",
    reference: "",
  };
}

function inputOf(inv: Invoice): InvoiceInput {
  return {
    number: inv.number,
    status: inv.status,
    issue_date: inv.issue_date,
    due_date: inv.due_date,
    contact_id: inv.contact_id,
    currency: inv.currency,
    exchange_rate: inv.exchange_rate,
    discount_percent: inv.discount_percent,
    discount_label: inv.discount_label,
    notes: inv.notes,
    terms_and_conditions: inv.terms_and_conditions,
    po_number: inv.po_number,
    reference: inv.reference,
  };
}

export function InvoiceFormPage() {
  const { id } = useParams();
  const isEdit = !!id;
  const navigate = useNavigate();
  const [initial] = useState(initialValues);
  const form = useForm<InvoiceInput>({ defaultValues: initial });
  const { register, control, watch, setValue, reset, handleSubmit } = form;
  const [lines, setLines] = useState<EditorLine[]>([]);
  const [saving, setSaving] = useState(false);

  const nextNumber = useNextInvoiceNumber(!isEdit);
  const forEdit = useInvoiceForEdit(id);
  const createInvoice = useCreateInvoice();
  const updateInvoice = useUpdateInvoice();

  const proposal = nextNumber.data;
  useEffect(() => {
    if (isEdit || !proposal) return;
    setValue("number", proposal.number);
    setValue("due_date", toIsoDate(addDays(new Date(), proposal.terms)));
    setValue("currency", proposal.currency);
    setLines((current) => (current.length === 0 ? [{ ...newEditorLine(), tax_rate: proposal.tax }] : current));
  }, [isEdit, proposal, setValue]);

  const stored = forEdit.data;
  useEffect(() => {
    if (!isEdit || !stored?.inv) return;
    reset(inputOf(stored.inv));
    setLines(toEditorLines(stored.items, 15));
  }, [isEdit, stored, reset]);

  const number = watch("number");
  const discountPercent = watch("discount_percent");
  const currency = watch("currency") || "ZAR";
  const totals = computeDocumentTotals(lines, discountPercent);

  const onSave = async (values: InvoiceInput) => {
    setSaving(true);
    try {
      const lineItems = toLineItemInputs(lines);
      if (isEdit && id) {
        await updateInvoice.mutateAsync({ id, data: values, lineItems });
        toast.success("Invoice updated");
        navigate(`/invoices/${id}`);
      } else {
        const newId = await createInvoice.mutateAsync({ data: values, lineItems, incrementNumber: true });
        toast.success("Invoice created");
        navigate(`/invoices/${newId}`);
      }
    } catch (error) {
      toast.error("Failed to save invoice");
      console.error(error);
    } finally {
      setSaving(false);
    }
  };

  return (
    <form className="flex h-full min-h-0 flex-col" onSubmit={handleSubmit(onSave)}>
      <div className="flex items-center gap-2 border-b px-4 py-2">
        <Button type="button" variant="ghost" size="sm" className="h-7 text-xs" onClick={() => navigate(-1)}>
          <ArrowLeftIcon className="size-3.5" />
          Back
        </Button>
        <div className="ml-auto flex items-center gap-3">
          <span data-caption className="text-sm font-medium">
            {isEdit ? `Edit ${number}` : "New Invoice"}
          </span>
          <Button type="submit" size="sm" className="h-7 text-xs" disabled={saving}>
            {saving ? <LoaderCircleIcon className="size-3.5 animate-spin" /> : <SaveIcon className="size-3.5" />}
            {isEdit ? "Save Changes" : "Create Invoice"}
          </Button>
        </div>
      </div>

      <div className="flex flex-col gap-3 border-b px-4 py-3">
        <div className="grid grid-cols-[120px_minmax(0,1fr)_120px_120px_120px] gap-3">
          <FormField label="Invoice #" htmlFor="invoice-number">
            <Input id="invoice-number" className="h-8 font-mono text-sm" {...register("number")} />
          </FormField>
          <FormField label="Customer" htmlFor="invoice-customer">
            <Controller
              control={control}
              name="contact_id"
              render={({ field }) => (
                <ContactPicker id="invoice-customer" role="client" value={field.value} onChange={field.onChange} />
              )}
            />
          </FormField>
          <FormField label="Status" htmlFor="invoice-status">
            <Controller
              control={control}
              name="status"
              render={({ field }) => (
                <Select value={field.value} onValueChange={field.onChange}>
                  <SelectTrigger id="invoice-status" size="sm" className="h-8 w-full capitalize">
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent>
                    {INVOICE_STATUSES.map((status) => (
                      <SelectItem key={status} value={status} className="capitalize">
                        {invoiceStatusLabel(status)}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              )}
            />
          </FormField>
          <FormField label="Issue Date" htmlFor="invoice-issue-date">
            <Input id="invoice-issue-date" type="date" className="h-8 text-sm" {...register("issue_date")} />
          </FormField>
          <FormField label="Due Date" htmlFor="invoice-due-date">
            <Input id="invoice-due-date" type="date" className="h-8 text-sm" {...register("due_date")} />
          </FormField>
        </div>
        <div className="grid grid-cols-[200px_200px_200px] gap-3">
          <FormField label="Customer PO #" htmlFor="invoice-po-number">
            <Input id="invoice-po-number" className="h-8 text-sm" placeholder="Their PO ref" {...register("po_number")} />
          </FormField>
          <FormField label="Your Reference" htmlFor="invoice-reference">
            <Input id="invoice-reference" className="h-8 text-sm" placeholder="Internal ref" {...register("reference")} />
          </FormField>
          <FormField label="Discount Label" htmlFor="invoice-discount-label">
            <Input id="invoice-discount-label" className="h-8 text-sm" {...register("discount_label")} />
          </FormField>
        </div>
      </div>

      <div className="min-h-0 flex-1 overflow-auto px-4 py-3">
        <LineItemsEditor
          items={lines}
          onChange={setLines}
          docDiscountPercent={discountPercent}
          onDocDiscountChange={(percent) => setValue("discount_percent", percent)}
          currency={currency}
        />
      </div>

      <div className="flex shrink-0 gap-6 border-t px-4 py-3">
        <div className="grid min-w-0 flex-1 grid-cols-2 gap-3">
          <FormField label="Notes" htmlFor="invoice-notes">
            <Textarea id="invoice-notes" className="resize-none text-sm" placeholder="Notes to the customer…" {...register("notes")} />
          </FormField>
          <FormField label="Terms & Conditions" htmlFor="invoice-terms">
            <Textarea
              id="invoice-terms"
              className="resize-none text-sm"
              placeholder="Payment terms, late fees…"
              {...register("terms_and_conditions")}
            />
          </FormField>
        </div>
        <DocumentTotalsBox totals={totals} discountPercent={discountPercent} currency={currency} totalLabel="Total" />
      </div>
    </form>
  );
}
