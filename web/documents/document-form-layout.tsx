import { useCallback, type ReactNode } from "react";
import { Controller } from "react-hook-form";
import { useNavigate } from "react-router";
import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from "lucide-react";
import { Button, Input, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Textarea } from "@/ui";
import { ContactPicker } from "./contact-picker";
import { DocumentTotalsBox } from "./document-totals-box";
import { FormField } from "@/ui";
import { LineItemsEditor } from "./line-items-editor";
import type { DocumentEditor } from "./use-document-editor";

interface DocumentFormLayoutProps {
  editor: DocumentEditor;
  /** Prefix of every control's id: "invoice" gives "invoice-number" and so on. */
  idPrefix: string;
  numberLabel: string;
  newCaption: string;
  createLabel: string;
  statuses: readonly string[];
  statusLabel?: (status: string) => string;
  /** Re-create the select whenever its value changes, so a reset shows the loaded status. */
  remountStatusOnChange?: boolean;
  /** The date field after "Issue Date" (due date or expiry date). */
  closingDateField: ReactNode;
  /** Fields of the second row before "Your Reference". */
  leadingReferenceField?: ReactNode;
  notesPlaceholder: string;
  termsPlaceholder: string;
}

/** The invoice and quote form: top bar, header fields, line editor and totals. */
export function DocumentFormLayout({
  editor,
  idPrefix,
  numberLabel,
  newCaption,
  createLabel,
  statuses,
  statusLabel = (status) => status,
  remountStatusOnChange = false,
  closingDateField,
  leadingReferenceField,
  notesPlaceholder,
  termsPlaceholder,
}: DocumentFormLayoutProps) {
  const navigate = useNavigate();
  const { isEdit, fields, saving, discountPercent, currency } = editor;
  const { register, control, setValue } = fields;
  const fieldId = (name: string) => `${idPrefix}-${name}`;
  // The same function at every render, so that a key typed into another field does not
  // draw the line editor again.
  const setDiscount = useCallback((percent: number) => setValue("discount_percent", percent), [setValue]);

  return (
    // Narrower than 45rem (a window below about 1000 px), the header fields take two rows
    // and the whole form scrolls as one column instead of only its lines.
    <div className="@container h-full">
      <form className="flex h-full min-h-[30rem] flex-col @max-[45rem]:h-auto" onSubmit={editor.onSubmit}>
        <div className="flex items-center gap-2 border-b px-4 py-2">
          <Button type="button" variant="ghost" size="sm" className="h-7 text-xs" onClick={() => navigate(-1)}>
            <ArrowLeftIcon className="size-3.5" />
            Back
          </Button>
          <div className="ml-auto flex items-center gap-3">
            <span data-caption className="text-sm font-medium">
              {isEdit ? `Edit ${editor.number}` : newCaption}
            </span>
            <Button type="submit" size="sm" className="h-7 text-xs" disabled={saving || !editor.canSave}>
              {saving ? <LoaderCircleIcon className="size-3.5 animate-spin" /> : <SaveIcon className="size-3.5" />}
              {isEdit ? "Save Changes" : createLabel}
            </Button>
          </div>
        </div>

        <div className="flex flex-col gap-3 border-b px-4 py-3">
          <div className="grid grid-cols-[120px_minmax(0,1fr)_120px_120px_120px] gap-3 @max-[45rem]:grid-cols-3">
            <FormField label={numberLabel} htmlFor={fieldId("number")}>
              <Input id={fieldId("number")} className="h-8 font-mono text-sm" {...register("number")} />
            </FormField>
            <FormField label="Customer" htmlFor={fieldId("customer")} className="@max-[45rem]:col-span-2">
              <Controller
                control={control}
                name="contact_id"
                render={({ field }) => (
                  <ContactPicker id={fieldId("customer")} role="client" value={field.value} onChange={field.onChange} />
                )}
              />
            </FormField>
            <FormField label="Status" htmlFor={fieldId("status")}>
              <Controller
                control={control}
                name="status"
                render={({ field }) => (
                  <Select
                    key={remountStatusOnChange ? field.value : undefined}
                    value={field.value}
                    onValueChange={field.onChange}
                  >
                    <SelectTrigger id={fieldId("status")} size="sm" className="h-8 w-full capitalize">
                      <SelectValue />
                    </SelectTrigger>
                    <SelectContent>
                      {statuses.map((status) => (
                        <SelectItem key={status} value={status} className="capitalize">
                          {statusLabel(status)}
                        </SelectItem>
                      ))}
                    </SelectContent>
                  </Select>
                )}
              />
            </FormField>
            <FormField label="Issue Date" htmlFor={fieldId("issue-date")}>
              <Input id={fieldId("issue-date")} type="date" className="h-8 text-sm" {...register("issue_date")} />
            </FormField>
            {closingDateField}
          </div>
          <div
            className={
              leadingReferenceField
                ? "grid grid-cols-[200px_200px_200px] gap-3 @max-[45rem]:grid-cols-3"
                : "grid grid-cols-[200px_200px] gap-3 @max-[45rem]:grid-cols-2"
            }
          >
            {leadingReferenceField}
            <FormField label="Your Reference" htmlFor={fieldId("reference")}>
              <Input id={fieldId("reference")} className="h-8 text-sm" placeholder="Internal ref" {...register("reference")} />
            </FormField>
            <FormField label="Discount Label" htmlFor={fieldId("discount-label")}>
              <Input id={fieldId("discount-label")} className="h-8 text-sm" {...register("discount_label")} />
            </FormField>
          </div>
        </div>

        <div className="min-h-0 flex-1 overflow-auto px-4 py-3 @max-[45rem]:flex-none @max-[45rem]:overflow-visible">
          <LineItemsEditor
            items={editor.lines}
            onChange={editor.setLines}
            docDiscountPercent={discountPercent}
            onDocDiscountChange={setDiscount}
            currency={currency}
            counted={editor.counted}
          />
        </div>

        <div className="flex shrink-0 gap-6 border-t px-4 py-3 @max-[45rem]:flex-col @max-[45rem]:gap-3">
          <div className="grid min-w-0 flex-1 grid-cols-2 gap-3">
            <FormField label="Notes" htmlFor={fieldId("notes")}>
              <Textarea id={fieldId("notes")} className="resize-none text-sm" placeholder={notesPlaceholder} {...register("notes")} />
            </FormField>
            <FormField label="Terms & Conditions" htmlFor={fieldId("terms")}>
              <Textarea
                id={fieldId("terms")}
                className="resize-none text-sm"
                placeholder={termsPlaceholder}
                {...register("terms_and_conditions")}
              />
            </FormField>
          </div>
          <DocumentTotalsBox
            totals={editor.totals}
            discountPercent={editor.countedDiscountPercent}
            currency={currency}
            totalLabel="Total"
            className="@max-[45rem]:self-end"
          />
        </div>
      </form>
    </div>
  );
}
