// Text that no face of a printed document has (an emoji, say) would print as a box. Such
// a document is refused before the save dialog opens, with the field and its characters
// named, so that nothing is saved with boxes in it.
import type { DocumentPdfRequest } from "./pdf-render";
import { unprintableCharacters } from "./document-faces";
import { fitsWinAnsi } from "./win-ansi";

/** A text the document prints, with the name the user knows its field by. */
export interface PrintedField {
  field: string;
  text: string | null | undefined;
}

/** Every text of the user's that the document prints. */
export function printedFields(request: DocumentPdfRequest): PrintedField[] {
  const { items, business } = request.props;
  const doc = request.kind === "invoice" ? request.props.invoice : request.props.quote;
  const fields: PrintedField[] = [
    { field: "Business name", text: business?.name },
    { field: "Business website", text: business?.website },
    { field: "Business phone", text: business?.phone },
    { field: "Business address", text: business?.address_line1 },
    { field: "Business city", text: business?.city },
    { field: "Business province", text: business?.province },
    { field: "Business VAT number", text: business?.tax_number },
    { field: "Number", text: doc?.number },
    { field: "Customer", text: doc?.contact_name },
    { field: "Customer address", text: doc?.contact_address_line1 },
    { field: "Customer city", text: doc?.contact_city },
    { field: "Customer province", text: doc?.contact_province },
    { field: "Customer VAT number", text: doc?.contact_vat_number },
    { field: "Notes", text: doc?.notes },
    { field: "Terms & Conditions", text: doc?.terms_and_conditions || business?.terms_and_conditions },
    ...(items ?? []).map((item, index) => ({ field: `Line ${index + 1} description`, text: item.item_description })),
  ];
  if (request.kind === "invoice") {
    fields.push(
      { field: "Customer PO #", text: request.props.invoice?.po_number },
      { field: "Bank", text: business?.bank_name },
      { field: "Account No.", text: business?.bank_account_number },
      { field: "Branch Code", text: business?.bank_branch_code },
      { field: "Account Type", text: business?.bank_account_type },
    );
  } else {
    fields.push({ field: "Reference", text: request.props.quote?.reference });
  }
  return fields;
}

/** The refusal for a document with text no face of it prints, or null when all of it
 *  prints. A field is checked in both weights, by the choice the document's faces are
 *  made by, so a character that prints in neither is refused before the dialog opens. */
export async function unprintableText(request: DocumentPdfRequest): Promise<string | null> {
  const fields = printedFields(request).filter((f): f is { field: string; text: string } => !!f.text && !fitsWinAnsi(f.text));
  if (fields.length === 0) return null;
  const { default: coverage } = await import("virtual:document-font-coverage");
  const refused = fields
    .map(({ field, text }) => {
      const characters = unprintableCharacters(text, coverage);
      return characters.length ? `${field}: ${characters.join(" ")}` : null;
    })
    .filter((line): line is string => line !== null);
  return refused.length ? `Cannot print these characters in a PDF. ${refused.join("; ")}` : null;
}
