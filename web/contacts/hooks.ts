// Pages read and write contacts only through these hooks, under `contactKeys` (web/data).
// Contact writes also mark the document pickers' contact lists stale.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { contactKeys, pickerKeys } from "@/data";
import { createContact, getContact, listContacts, updateContact } from "./repository";
import type { ContactInput, ContactRole } from "./types";

export function useContacts(role: ContactRole, page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: contactKeys.list(role, page, pageSize, search),
    queryFn: () => listContacts({ role, page, pageSize, search }),
  });
}

export function useContact(id: string | undefined) {
  return useQuery({
    queryKey: contactKeys.detail(id ?? ""),
    queryFn: () => getContact(id!),
    enabled: !!id,
  });
}

// Invalidation is fired, not awaited: the save resolves once its SQL has returned.
export function useCreateContact() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (input: ContactInput) => createContact(input),
    onSuccess: () => {
      void queryClient.invalidateQueries({ queryKey: contactKeys.lists });
      void queryClient.invalidateQueries({ queryKey: pickerKeys.contacts });
    },
  });
}

export function useUpdateContact() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ id, data }: { id: string; data: ContactInput }) => updateContact(id, data),
    onSuccess: (_result, { id }) => {
      void queryClient.invalidateQueries({ queryKey: contactKeys.lists });
      void queryClient.invalidateQueries({ queryKey: pickerKeys.contacts });
      void queryClient.invalidateQueries({ queryKey: contactKeys.detail(id) });
    },
  });
}
