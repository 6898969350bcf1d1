// Query and mutation hooks of invoices: they read under `invoiceKeys`; what each write
// makes stale is named in `touchedBy` (web/data/query-keys/writes.ts).
import { useQuery } from "@tanstack/react-query";
import { invoiceKeys, touchedBy, writeHook } from "@/data";
import type { LineItemInput } from "@/documents";
import {
  createInvoice,
  getInvoiceDetail,
  getInvoiceForEdit,
  getNextInvoiceNumber,
  listInvoices,
  markInvoicePaid,
  updateInvoice,
  voidInvoice,
} from "./repository";
import type { InvoiceInput, InvoiceListParams } from "./types";

export function useInvoices(status: InvoiceListParams["status"], page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: invoiceKeys.list(status, page, pageSize, search),
    queryFn: () => listInvoices({ status, page, pageSize, search }),
  });
}

export function useInvoiceDetail(id: string | undefined) {
  return useQuery({
    queryKey: invoiceKeys.detail(id),
    queryFn: () => getInvoiceDetail(id as string),
    enabled: typeof id === "string" && id !== "",
  });
}

export function useInvoiceForEdit(id: string | undefined) {
  return useQuery({
    queryKey: invoiceKeys.edit(id),
    queryFn: () => getInvoiceForEdit(id as string),
    enabled: typeof id === "string" && id !== "",
  });
}

export function useNextInvoiceNumber(enabled: boolean) {
  return useQuery({ queryKey: invoiceKeys.nextNumber, queryFn: getNextInvoiceNumber, enabled });
}

export const useCreateInvoice = writeHook(
  ({ data, lineItems, incrementNumber }: { data: InvoiceInput; lineItems: LineItemInput[]; incrementNumber: boolean }) =>
    createInvoice(data, lineItems, incrementNumber),
  (id) => touchedBy.invoiceCreated(id),
);

export const useUpdateInvoice = writeHook(
  ({ id, data, lineItems }: { id: string; data: InvoiceInput; lineItems: LineItemInput[] }) => updateInvoice(id, data, lineItems),
  (_result, { id }) => touchedBy.invoiceUpdated(id),
);

export const useMarkInvoicePaid = writeHook(
  (id: string) => markInvoicePaid(id),
  (_result, id) => touchedBy.invoicePaid(id),
);

export const useVoidInvoice = writeHook(
  (id: string) => voidInvoice(id),
  (_result, id) => touchedBy.invoiceVoided(id),
);
