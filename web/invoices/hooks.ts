// Query and mutation hooks of invoices: they own the invoice cache keys and name what
// each write makes stale.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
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
    queryKey: ["invoices", status, page, pageSize, search],
    queryFn: () => listInvoices({ status, page, pageSize, search }),
  });
}

export function useInvoiceDetail(id: string | undefined) {
  return useQuery({
    queryKey: ["invoice-detail", id],
    queryFn: () => getInvoiceDetail(id as string),
    enabled: typeof id === "string" && id !== "",
  });
}

export function useInvoiceForEdit(id: string | undefined) {
  return useQuery({
    queryKey: ["invoice-edit", id],
    queryFn: () => getInvoiceForEdit(id as string),
    enabled: typeof id === "string" && id !== "",
  });
}

export function useNextInvoiceNumber(enabled: boolean) {
  return useQuery({ queryKey: ["next-invoice-number"], queryFn: getNextInvoiceNumber, enabled });
}

// Invalidations are issued, not awaited: the mutation resolves once they are under way.
type Keys = readonly (readonly unknown[])[];
function useInvalidate() {
  const client = useQueryClient();
  return (keys: Keys) => {
    for (const queryKey of keys) void client.invalidateQueries({ queryKey });
  };
}

export function useCreateInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: ({ data, lineItems, incrementNumber }: { data: InvoiceInput; lineItems: LineItemInput[]; incrementNumber: boolean }) =>
      createInvoice(data, lineItems, incrementNumber),
    onSuccess: (id) => {
      invalidate([["invoices"], ["invoice-detail", id], ["next-invoice-number"], ["dashboard-stats"]]);
    },
  });
}

export function useUpdateInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: ({ id, data, lineItems }: { id: string; data: InvoiceInput; lineItems: LineItemInput[] }) =>
      updateInvoice(id, data, lineItems),
    onSuccess: (_result, { id }) => {
      invalidate([["invoices"], ["invoice-detail", id], ["invoice-edit", id], ["next-invoice-number"], ["dashboard-stats"]]);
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
      invalidate([["invoice-detail", id], ["invoices"], ["dashboard-stats"], ["invoice-edit", id]]);
    },
  });
}

export function useVoidInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: (id: string) => voidInvoice(id),
    onSuccess: (_result, id) => {
      invalidate([["invoice-detail", id], ["invoices"]]);
    },
  });
}
