// Invoices and quotes as documents: their lines, totals, writes, editor, pickers and
// the form and detail layouts both kinds share.
export * from "./document-contact";
export * from "./document-input";
export * from "./document-totals";
export * from "./document-totals-read";
export * from "./stored-figures";
export * from "./editor-lines";
export * from "./line-items";
export * from "./line-items-sql";
export * from "./picker-options";
export { ProductPicker } from "./product-picker";
export { ContactPicker } from "./contact-picker";
export { LineItemsEditor } from "./line-items-editor";
export { DocumentTotalsBox } from "./document-totals-box";
export { DocumentLinesTable, DocumentNotes, UnreadableNote } from "./document-lines";
export * from "./document-writes";
export * from "./use-document-editor";
export { DocumentFormLayout } from "./document-form-layout";
export { DocumentDetailLayout } from "./document-detail-layout";
