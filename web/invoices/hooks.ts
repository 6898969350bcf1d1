// Query and mutation hooks of invoices: they read under `invoiceKeys` and name what each
// write makes stale.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { dashboardKeys, invalidateKeys, invoiceKeys } from "@/data";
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

function useInvalidate() {
  const client = useQueryClient();
  return (keys: readonly (readonly unknown[])[]) => invalidateKeys(client, keys);
}

export function useCreateInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: ({ data, lineItems, incrementNumber }: { data: InvoiceInput; lineItems: LineItemInput[]; incrementNumber: boolean }) =>
      createInvoice(data, lineItems, incrementNumber),
    onSuccess: (id) => {
      invalidate([invoiceKeys.lists, invoiceKeys.detail(id), invoiceKeys.nextNumber, dashboardKeys.stats, dashboardKeys.recentInvoices]);
    },
  });
}

export function useUpdateInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: ({ id, data, lineItems }: { id: string; data: InvoiceInput; lineItems: LineItemInput[] }) =>
      updateInvoice(id, data, lineItems),
    onSuccess: (_result, { id }) => {
      invalidate([
        invoiceKeys.lists,
        invoiceKeys.detail(id),
        invoiceKeys.edit(id),
        invoiceKeys.nextNumber,
        dashboardKeys.stats,
        dashboardKeys.recentInvoices,
      ]);
    },
  });
}

export function useMarkInvoicePaid() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: (id: string) => markInvoicePaid(id),
    // The edit read goes stale too: a form opened before would otherwise save the old
    // status over the payment.
    onSuccess: (_result, id) => {
      invalidate([invoiceKeys.detail(id), invoiceKeys.lists, dashboardKeys.stats, invoiceKeys.edit(id), dashboardKeys.recentInvoices]);
    },
  });
}

export function useVoidInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: (id: string) => voidInvoice(id),
    // A void invoice leaves the start page's figures and its recent list.
    onSuccess: (_result, id) => {
      invalidate([invoiceKeys.detail(id), invoiceKeys.lists, dashboardKeys.stats, dashboardKeys.recentInvoices]);
    },
  });
}
