// The invoices' cache keys. Quote writes name them too (a converted quote adds an invoice).
import { documentKeys } from "./document-keys";

export const invoiceKeys = documentKeys({
  list: "invoices",
  detail: "invoice-detail",
  edit: "invoice-edit",
  nextNumber: "next-invoice-number",
});
