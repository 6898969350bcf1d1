import { useState } from "react";
import { useNavigate } from "react-router";
import { Building2, Plus, Search, User } from "lucide-react";
import { Badge, Button, Input, Pagination, usePagination } from "@/ui";
import { roleLabel } from "./contact-display";
import { useContacts } from "./hooks";
import type { ContactRole } from "./types";

const PAGE_SIZE = 25;
const COLUMN_COUNT = 5;

const TEXTS = {
  client: {
    basePath: "/customers",
    searchPlaceholder: "Search customers…",
    newButton: "New Customer",
    empty: "No customers found",
  },
  supplier: {
    basePath: "/suppliers",
    searchPlaceholder: "Search suppliers…",
    newButton: "New Supplier",
    empty: "No suppliers found",
  },
} as const;

export function ContactListPage({ role }: { role: "client" | "supplier" }) {
  // Keyed by role so that switching between the two lists starts afresh.
  return <ContactList key={role} role={role} />;
}

function ContactList({ role }: { role: "client" | "supplier" }) {
  const texts = TEXTS[role];
  const navigate = useNavigate();
  const [search, setSearch] = useState("");
  const { page, setPage, total, setTotal, totalPages } = usePagination();
  const { data, isLoading } = useContacts(role as ContactRole, page, PAGE_SIZE, search || undefined);

  // Copied during render so the pager's page count follows the result at once.
  if (data && data.total !== total) setTotal(data.total);

  const rows = data?.data ?? [];

  return (
    <div className="flex h-full min-h-0 flex-col">
      <div className="flex items-center gap-2 border-b px-4 py-2">
        <div className="relative w-full max-w-xs">
          <Search className="pointer-events-none absolute top-1/2 left-2.5 size-3.5 -translate-y-1/2 text-muted-foreground" />
          <Input
            type="text"
            value={search}
            placeholder={texts.searchPlaceholder}
            className="h-8 pl-8 text-sm"
            onChange={(event) => {
              setSearch(event.target.value);
              setPage(1);
            }}
          />
        </div>
        <Button size="sm" className="ml-auto h-7 text-xs" onClick={() => navigate(`${texts.basePath}/new`)}>
          <Plus className="size-3.5" />
          {texts.newButton}
        </Button>
      </div>

      <div className="min-h-0 flex-1 overflow-auto">
        <table className="w-full border-collapse text-sm">
          <thead className="sticky top-0 z-10 bg-muted">
            <tr className="text-left text-[10px] font-semibold uppercase tracking-wider text-muted-foreground">
              <th className="px-4 py-2 font-semibold">Name</th>
              <th className="px-4 py-2 font-semibold">Company</th>
              <th className="px-4 py-2 font-semibold">Email</th>
              <th className="px-4 py-2 font-semibold">Phone</th>
              <th className="w-24 px-4 py-2 font-semibold">Role</th>
            </tr>
          </thead>
          <tbody>
            {isLoading ? (
              <tr>
                <td colSpan={COLUMN_COUNT} className="px-4 py-6 text-center text-muted-foreground">
                  Loading…
                </td>
              </tr>
            ) : rows.length === 0 ? (
              <tr>
                <td colSpan={COLUMN_COUNT} className="px-4 py-6 text-center text-muted-foreground">
                  {texts.empty}
                </td>
              </tr>
            ) : (
              rows.map((contact) => (
                <tr
                  key={contact.id}
                  data-contact-id={contact.id}
                  className="cursor-pointer border-b even:bg-muted/30 hover:bg-accent/50"
                  onClick={() => navigate(`${texts.basePath}/${contact.id}`)}
                >
                  <td className="px-4 py-2">
                    <div className="flex items-center gap-2">
                      {contact.company_name ? (
                        <Building2 className="size-3.5 shrink-0 text-muted-foreground" />
                      ) : (
                        <User className="size-3.5 shrink-0 text-muted-foreground" />
                      )}
                      <span className="font-medium">{contact.display_name}</span>
                    </div>
                  </td>
                  <td className="px-4 py-2">{contact.company_name}</td>
                  <td className="px-4 py-2">{contact.email}</td>
                  <td className="px-4 py-2">{contact.phone || contact.mobile}</td>
                  <td className="w-24 px-4 py-2">
                    <Badge variant="outline">
                      {roleLabel(contact.role)}
                    </Badge>
                  </td>
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>

      <div className="shrink-0 border-t bg-card">
        <Pagination page={page} totalPages={totalPages} total={total} onPageChange={setPage} />
      </div>
    </div>
  );
}
