import { useParams } from "react-router";
import {
  DOCUMENT_DEFAULTS,
  DocumentFormLayout,
  pickFields,
  useDocumentEditor,
  type StoredDocument,
} from "@/documents";
import { addDays, toIsoDate } from "@/data";
import { FormField, Input } from "@/ui";
import { QUOTE_STATUSES } from "./status";
import { useCreateQuote, useNextQuoteNumber, useQuoteForEdit, useUpdateQuote } from "./hooks";
import { QUOTE_INPUT_FIELDS } from "./repository";
import type { QuoteForEdit, QuoteInput } from "./types";

/** Days from a new quote's issue date to its default expiry date. */
const QUOTE_VALIDITY_DAYS = 30;

function initialValues(): QuoteInput {
  const now = new Date();
  return {
    ...DOCUMENT_DEFAULTS,
    number: "",
    issue_date: toIsoDate(now),
    expiry_date: toIsoDate(addDays(now, QUOTE_VALIDITY_DAYS)),
  };
}

function storedQuote({ quote, items }: QuoteForEdit): StoredDocument<QuoteInput> | undefined {
  return quote && { values: pickFields(QUOTE_INPUT_FIELDS, quote), items };
}

export function QuoteFormPage() {
  const { id } = useParams();
  const isEdit = !!id;
  const proposal = useNextQuoteNumber(!isEdit);
  const stored = useQuoteForEdit(id);
  const createQuote = useCreateQuote();
  const updateQuote = useUpdateQuote();
  const { form, editor } = useDocumentEditor({
    id,
    initialValues,
    proposal: proposal.data,
    stored: stored.data,
    storedDocument: storedQuote,
    save: {
      create: createQuote.mutateAsync,
      update: updateQuote.mutateAsync,
      basePath: "/quotes",
      createdText: "Quote created",
      updatedText: "Quote updated",
      failedText: "Failed to save quote",
    },
  });

  return (
    <DocumentFormLayout
      editor={editor}
      idPrefix="quote"
      numberLabel="Quote #"
      newCaption="New Quote"
      createLabel="Create Quote"
      statuses={QUOTE_STATUSES}
      remountStatusOnChange
      closingDateField={
        <FormField label="Valid Until" htmlFor="quote-expiry-date">
          <Input id="quote-expiry-date" type="date" className="h-8 text-sm" {...form.register("expiry_date")} />
        </FormField>
      }
      notesPlaceholder="Notes to the customer (printed on quote)…"
      termsPlaceholder="Validity period, assumptions, etc.…"
    />
  );
}
