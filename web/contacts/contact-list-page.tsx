import { useNavigate } from "react-router";
import { Building2, User } from "lucide-react";
import { Badge, ListPage, ListRow, TextCell, useListPage, type ListColumn } from "@/ui";
import { roleLabel } from "./contact-display";
import { useContacts } from "./hooks";

const COLUMNS: ListColumn[] = [
  { label: "Name", className: "w-[32%]" },
  { label: "Company", className: "w-[26%]" },
  { label: "Email", className: "w-[26%]" },
  { label: "Phone", className: "w-[16%]" },
  { label: "Role", className: "w-24" },
];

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
  // The role is the list's fixed filter.
  const list = useListPage(useContacts, role);

  return (
    <ListPage
      list={list}
      searchPlaceholder={texts.searchPlaceholder}
      newRecord={{ label: texts.newButton, onClick: () => navigate(`${texts.basePath}/new`) }}
      toolbarWraps={false}
      columns={COLUMNS}
      emptyText={texts.empty}
    >
      {list.rows.map((contact) => (
        <ListRow key={contact.id} data-contact-id={contact.id} onOpen={() => navigate(`${texts.basePath}/${contact.id}`)}>
          <TextCell text={contact.display_name}>
            <span className="flex min-w-0 items-center gap-2">
              {contact.company_name ? (
                <Building2 className="size-3.5 shrink-0 text-muted-foreground" />
              ) : (
                <User className="size-3.5 shrink-0 text-muted-foreground" />
              )}
              <span className="min-w-0 truncate font-medium">{contact.display_name}</span>
            </span>
          </TextCell>
          <TextCell text={contact.company_name} />
          <TextCell text={contact.email} />
          <TextCell text={contact.phone || contact.mobile} />
          <td className="w-24 whitespace-nowrap py-2">
            <Badge variant="outline">{roleLabel(contact.role)}</Badge>
          </td>
        </ListRow>
      ))}
    </ListPage>
  );
}
