import { useParams } from "react-router";
import { Input } from "@/ui";
import { DocumentFormLayout } from "@/documents";
import { DOCUMENT_DEFAULTS, pickFields } from "@/documents";
import { FormField } from "@/ui";
import { addDays, toIsoDate } from "@/data";
import { useCreateInvoice, useInvoiceForEdit, useNextInvoiceNumber, useUpdateInvoice } from "./hooks";
import { INVOICE_INPUT_FIELDS } from "./repository";
import { INVOICE_STATUSES, invoiceStatusLabel } from "./status";
import type { InvoiceForEdit, InvoiceInput, NextInvoiceNumber } from "./types";
import { useDocumentEditor, type StoredDocument } from "@/documents";

function initialValues(): InvoiceInput {
  const now = new Date();
  return {
    ...DOCUMENT_DEFAULTS,
    number: "",
    issue_date: toIsoDate(now),
    due_date: toIsoDate(addDays(now, 30)),
    po_number: "",
  };
}

/** A new invoice falls due after the business profile's payment terms. */
function dueDateOf(proposal: NextInvoiceNumber): Partial<InvoiceInput> {
  return { due_date: toIsoDate(addDays(new Date(), proposal.terms)) };
}

function storedInvoice({ inv, items }: InvoiceForEdit): StoredDocument<InvoiceInput> | undefined {
  return inv && { values: pickFields(INVOICE_INPUT_FIELDS, inv), items };
}

export function InvoiceFormPage() {
  const { id } = useParams();
  const isEdit = !!id;
  const nextNumber = useNextInvoiceNumber(!isEdit);
  const forEdit = useInvoiceForEdit(id);
  const createInvoice = useCreateInvoice();
  const updateInvoice = useUpdateInvoice();
  const { form, editor } = useDocumentEditor({
    id,
    initialValues,
    proposal: nextNumber.data,
    proposalValues: dueDateOf,
    stored: forEdit.data,
    storedDocument: storedInvoice,
    save: {
      create: createInvoice.mutateAsync,
      update: updateInvoice.mutateAsync,
      basePath: "/invoices",
      createdText: "Invoice created",
      updatedText: "Invoice updated",
      failedText: "Failed to save invoice",
    },
  });
  const { register } = form;

  return (
    <DocumentFormLayout
      editor={editor}
      idPrefix="invoice"
      numberLabel="Invoice #"
      newCaption="New Invoice"
      createLabel="Create Invoice"
      statuses={INVOICE_STATUSES}
      statusLabel={invoiceStatusLabel}
      closingDateField={
        <FormField label="Due Date" htmlFor="invoice-due-date">
          <Input id="invoice-due-date" type="date" className="h-8 text-sm" {...register("due_date")} />
        </FormField>
      }
      leadingReferenceField={
        <FormField label="Customer PO #" htmlFor="invoice-po-number">
          <Input id="invoice-po-number" className="h-8 text-sm" placeholder="Their PO ref" {...register("po_number")} />
        </FormField>
      }
      notesPlaceholder="Notes to the customer…"
      termsPlaceholder="Payment terms, late fees…"
    />
  );
}
