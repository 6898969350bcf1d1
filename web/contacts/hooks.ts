// Pages read and write contacts only through these hooks, under `contactKeys` (web/data).
// Contact writes also mark the document pickers' contact lists stale.
import { useQuery } from "@tanstack/react-query";
import { contactKeys, recordWriteHooks, touchedBy } from "@/data";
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

const contactWrites = recordWriteHooks<ContactInput>({
  create: createContact,
  update: updateContact,
  touchedByCreate: touchedBy.contactCreated,
  touchedByUpdate: touchedBy.contactUpdated,
});

export const useCreateContact = contactWrites.useCreate;
export const useUpdateContact = contactWrites.useUpdate;
