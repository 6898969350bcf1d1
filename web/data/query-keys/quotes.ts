// The quotes' cache keys.
import { documentKeys } from "./document-keys";

export const quoteKeys = documentKeys({
  list: "quotes",
  detail: "quote-detail",
  edit: "quote-edit",
  nextNumber: "next-quote-number",
});
