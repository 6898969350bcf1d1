// Cached quote reads and the writes that refresh them. Invalidations are issued, not
// awaited: a mutation resolves as soon as its write has succeeded.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { dashboardKeys, invalidateKeys, invoiceKeys, quoteKeys } from "@/data";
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

export function useCreateQuote() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (v: { data: QuoteInput; lineItems: LineItemInput[]; incrementNumber: boolean }) =>
      createQuote(v.data, v.lineItems, v.incrementNumber),
    // Open quotes are a figure of the start page.
    onSuccess: (id) =>
      invalidateKeys(client, [quoteKeys.lists, quoteKeys.detail(id), quoteKeys.nextNumber, dashboardKeys.stats, dashboardKeys.recentInvoices]),
  });
}

export function useUpdateQuote() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (v: { id: string; data: QuoteInput; lineItems: LineItemInput[] }) =>
      updateQuote(v.id, v.data, v.lineItems),
    onSuccess: (_, v) =>
      invalidateKeys(client, [
        quoteKeys.lists,
        quoteKeys.detail(v.id),
        quoteKeys.edit(v.id),
        quoteKeys.nextNumber,
        dashboardKeys.stats,
        dashboardKeys.recentInvoices,
      ]),
  });
}

export function useConvertQuoteToInvoice() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (quoteId: string) => convertQuoteToInvoice(quoteId),
    // "quote-edit" too: an edit form opened before would otherwise save the old status back.
    onSuccess: (invoiceId, quoteId) =>
      invalidateKeys(client, [
        quoteKeys.lists,
        quoteKeys.detail(quoteId),
        quoteKeys.edit(quoteId),
        invoiceKeys.lists,
        invoiceKeys.detail(invoiceId),
        invoiceKeys.nextNumber,
        dashboardKeys.stats,
        dashboardKeys.recentInvoices,
      ]),
  });
}
