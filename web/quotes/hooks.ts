// Cached quote reads and the writes that refresh them. Invalidations are issued, not
// awaited: a mutation resolves as soon as its write has succeeded.
import { useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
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

function invalidate(client: QueryClient, keys: unknown[][]) {
  for (const queryKey of keys) void client.invalidateQueries({ queryKey });
}

export function useQuotes(status: QuoteStatus | "all", page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: ["quotes", status, page, pageSize, search],
    queryFn: () => listQuotes({ status, page, pageSize, search }),
  });
}

export function useQuoteDetail(id: string | undefined) {
  return useQuery({
    queryKey: ["quote-detail", id],
    queryFn: () => getQuoteDetail(id as string),
    enabled: !!id,
  });
}

export function useQuoteForEdit(id: string | undefined) {
  return useQuery({
    queryKey: ["quote-edit", id],
    queryFn: () => getQuoteForEdit(id as string),
    enabled: !!id,
  });
}

export function useNextQuoteNumber(enabled: boolean) {
  return useQuery({
    queryKey: ["next-quote-number"],
    queryFn: getNextQuoteNumber,
    enabled,
  });
}

export function useCreateQuote() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (v: { data: QuoteInput; lineItems: LineItemInput[]; incrementNumber: boolean }) =>
      createQuote(v.data, v.lineItems, v.incrementNumber),
    onSuccess: (id) => invalidate(client, [["quotes"], ["quote-detail", id], ["next-quote-number"]]),
  });
}

export function useUpdateQuote() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (v: { id: string; data: QuoteInput; lineItems: LineItemInput[] }) =>
      updateQuote(v.id, v.data, v.lineItems),
    onSuccess: (_, v) =>
      invalidate(client, [["quotes"], ["quote-detail", v.id], ["quote-edit", v.id], ["next-quote-number"]]),
  });
}

export function useConvertQuoteToInvoice() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (quoteId: string) => convertQuoteToInvoice(quoteId),
    // "quote-edit" too: an edit form opened before would otherwise save the old status back.
    onSuccess: (invoiceId, quoteId) =>
      invalidate(client, [
        ["quotes"],
        ["quote-detail", quoteId],
        ["quote-edit", quoteId],
        ["invoices"],
        ["invoice-detail", invoiceId],
        ["next-invoice-number"],
        ["dashboard-stats"],
      ]),
  });
}
