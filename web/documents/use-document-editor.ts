// The editing state of the invoice and quote forms: form values, the line list, the live
// totals and the save. Both forms fill it the same way from a number proposal (new) or
// a stored document (edit); only their fields, texts and routes differ.
import { useCallback, useEffect, useMemo, useState, type BaseSyntheticEvent } from "react";
import { useForm, type DefaultValues, type Path, type PathValue, type UseFormReturn } from "react-hook-form";
import { DEFAULT_CURRENCY, withDefault } from "@/data";
import { useRecordForm } from "@/ui";
import { countedDocument, type CountedDocument, type DocumentTotals } from "./document-totals";
import { newEditorLine, toEditorLines, toLineItemInputs, type EditorLine } from "./editor-lines";
import type { LineItem, LineItemInput } from "./line-items";
import type { DocumentInput } from "./document-input";

/** What a new document takes from the business profile. */
export interface DocumentNumberProposal {
  number: string;
  currency: string;
  tax: number;
}

/** A stored document as the form edits it. */
export interface StoredDocument<TValues> {
  values: TValues;
  items: LineItem[];
}

export interface DocumentSave<TValues> {
  create: (args: { data: TValues; lineItems: LineItemInput[]; incrementNumber: boolean }) => Promise<string>;
  update: (args: { id: string; data: TValues; lineItems: LineItemInput[] }) => Promise<unknown>;
  /** Where the document's pages live, e.g. "/invoices". */
  basePath: string;
  createdText: string;
  updatedText: string;
  failedText: string;
}

export interface DocumentEditorOptions<TValues extends DocumentInput, TProposal, TStored> {
  /** The route's id: editing when present, creating otherwise. */
  id: string | undefined;
  /** Taken once, at the first render. Module-level, so its identity is stable. */
  initialValues: () => TValues;
  proposal: TProposal | undefined;
  /** Further values a proposal sets besides number and currency; module-level too. */
  proposalValues?: (proposal: TProposal) => Partial<TValues>;
  stored: TStored | undefined;
  /** The document of an edit read, absent when the read found none; module-level. */
  storedDocument: (stored: TStored) => StoredDocument<TValues> | undefined;
  save: DocumentSave<TValues>;
}

/** The untyped-by-kind view the shared form layout works with. */
export interface DocumentEditor {
  isEdit: boolean;
  fields: UseFormReturn<DocumentInput>;
  lines: EditorLine[];
  setLines: (lines: EditorLine[]) => void;
  number: string;
  discountPercent: number;
  /** The discount the totals count: 0 while the typed one is refused. */
  countedDiscountPercent: number;
  currency: string;
  /** The lines and discount as the totals count them: worked out once a change, for the editor and the totals box. */
  counted: CountedDocument<EditorLine>;
  totals: DocumentTotals;
  saving: boolean;
  /** False on the edit route until the stored document has been read into the form. */
  canSave: boolean;
  onSubmit: (event?: BaseSyntheticEvent) => Promise<void>;
}

export function useDocumentEditor<TValues extends DocumentInput, TProposal extends DocumentNumberProposal, TStored>({
  id,
  initialValues,
  proposal,
  proposalValues,
  stored,
  storedDocument,
  save,
}: DocumentEditorOptions<TValues, TProposal, TStored>): { form: UseFormReturn<TValues>; editor: DocumentEditor } {
  const isEdit = !!id;
  const [initial] = useState(initialValues);
  const form = useForm<TValues>({ defaultValues: initial as DefaultValues<TValues> });
  // The shared fields by their names; the kind's own fields stay typed on `form`.
  const fields = form as unknown as UseFormReturn<DocumentInput>;
  const { setValue, reset } = form;
  const [lines, setLines] = useState<EditorLine[]>([]);

  useEffect(() => {
    if (isEdit || !proposal) return;
    const values: Partial<DocumentInput> = {
      number: proposal.number,
      currency: proposal.currency,
      ...proposalValues?.(proposal),
    };
    for (const [name, value] of Object.entries(values)) {
      setValue(name as Path<TValues>, value as PathValue<TValues, Path<TValues>>);
    }
    // One blank line at the business default rate, unless the user already added lines.
    setLines((current) => (current.length > 0 ? current : [{ ...newEditorLine(), tax_rate: proposal.tax }]));
  }, [isEdit, proposal, proposalValues, setValue]);

  // Until the stored document is in the form, an edit's save would also drop its lines.
  const apply = useCallback(
    (read: TStored) => {
      const document = storedDocument(read);
      if (document) {
        reset(document.values);
        setLines(toEditorLines(document.items, 15));
      }
    },
    [storedDocument, reset],
  );
  const record = useRecordForm({
    editId: id,
    loaded: stored,
    readDone: stored !== undefined,
    apply,
    create: (data: TValues) => save.create({ data, lineItems: toLineItemInputs(lines), incrementNumber: true }),
    update: (editId, data) => save.update({ id: editId, data, lineItems: toLineItemInputs(lines) }),
    savedPath: (savedId) => `${save.basePath}/${savedId}`,
    texts: { created: save.createdText, updated: save.updatedText, failed: save.failedText },
  });

  const number = fields.watch("number");
  const typedDiscount = fields.watch("discount_percent") ?? 0;
  const currency = withDefault(fields.watch("currency"), DEFAULT_CURRENCY);
  // What cannot be worked out to the cent counts as nothing. Only a change of the lines or
  // the discount works it out again, not a key typed into another field.
  const counted = useMemo(() => countedDocument(lines, typedDiscount), [lines, typedDiscount]);
  const { totals, docDiscountPercent: countedDiscount } = counted;

  return {
    form,
    editor: {
      isEdit,
      fields,
      lines,
      setLines,
      number,
      discountPercent: typedDiscount,
      countedDiscountPercent: countedDiscount,
      currency,
      counted,
      totals,
      saving: record.saving,
      canSave: record.canSave,
      onSubmit: form.handleSubmit(record.save),
    },
  };
}
