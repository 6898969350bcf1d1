// Invoices, and the document pieces quotes share with them. The pages are imported
// by the route table from their own modules, so importing from here stays light.
export * from "./documentTotals";
export * from "./editorLines";
export * from "./lineItemsSql";
export * from "./pickerOptions";
export * from "./dates";
export { ProductPicker } from "./ProductPicker";
export { ContactPicker } from "./ContactPicker";
export { LineItemsEditor } from "./LineItemsEditor";
export { DocumentTotalsBox } from "./DocumentTotalsBox";
export { DetailField } from "./DetailField";
export { FormField } from "./FormField";
export * from "./types";
export * from "./status";
export * from "./repository";
export * from "./hooks";
export * from "./csv";
export { DocumentLinesTable, DocumentNotes } from "./DocumentLines";
export * from "./documentWrites";
export * from "./useDocumentEditor";
export { DocumentFormLayout } from "./DocumentFormLayout";
export { DocumentDetailLayout } from "./DocumentDetailLayout";
