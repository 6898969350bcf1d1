// Cached quote reads and the writes; what each write makes stale is named in `touchedBy`
// (web/data/query-keys/writes.ts).
import { useQuery } from "@tanstack/react-query";
import { quoteKeys, touchedBy, writeHook } from "@/data";
import type { LineItemInput } from "@/documents";
import {
  convertQuoteToInvoice,
  createQuote,
  getNextQuoteNumber,
  getQuoteDetail,
  getQuoteForEdit,
  listQuotes,
  updateQuote,
} from "./repository";
import type { QuoteInput, QuoteStatus } from "./types";

export function useQuotes(status: QuoteStatus | "all", page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: quoteKeys.list(status, page, pageSize, search),
    queryFn: () => listQuotes({ status, page, pageSize, search }),
  });
}

export function useQuoteDetail(id: string | undefined) {
  return useQuery({
    queryKey: quoteKeys.detail(id),
    queryFn: () => getQuoteDetail(id as string),
    enabled: !!id,
  });
}

export function useQuoteForEdit(id: string | undefined) {
  return useQuery({
    queryKey: quoteKeys.edit(id),
    queryFn: () => getQuoteForEdit(id as string),
    enabled: !!id,
  });
}

export function useNextQuoteNumber(enabled: boolean) {
  return useQuery({
    queryKey: quoteKeys.nextNumber,
    queryFn: getNextQuoteNumber,
    enabled,
  });
}

export const useCreateQuote = writeHook(
  (v: { data: QuoteInput; lineItems: LineItemInput[]; incrementNumber: boolean }) => createQuote(v.data, v.lineItems, v.incrementNumber),
  (id) => touchedBy.quoteCreated(id),
);

export const useUpdateQuote = writeHook(
  (v: { id: string; data: QuoteInput; lineItems: LineItemInput[] }) => updateQuote(v.id, v.data, v.lineItems),
  (_result, v) => touchedBy.quoteUpdated(v.id),
);

export const useConvertQuoteToInvoice = writeHook(
  (quoteId: string) => convertQuoteToInvoice(quoteId),
  (invoiceId, quoteId) => touchedBy.quoteConverted(quoteId, invoiceId),
);
