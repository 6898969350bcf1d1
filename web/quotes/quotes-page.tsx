import { useNavigate } from "react-router";
import { PlusIcon } from "lucide-react";
import { Badge, Button, FilterTabs, ListPage, ListRow, Money, SearchField, TextCell, useFollowTotal, usePageFilter, usePagination, type ListColumn } from "@/ui";
import { QUOTE_STATUS_FILTERS, quoteStatusBadge, type QuoteStatusFilter } from "./status";
import { useQuotes } from "./hooks";

const PAGE_SIZE = 25;
const COLUMNS: ListColumn[] = [
  { label: "Number" },
  // The customer takes the width the other columns leave.
  { label: "Customer", className: "w-full" },
  { label: "Issued" },
  { label: "Expires" },
  { label: "Status" },
  { label: "Total", align: "right" },
];

export function QuotesPage() {
  const navigate = useNavigate();
  const pagination = usePagination(1, PAGE_SIZE);
  const [status, setStatus] = usePageFilter<QuoteStatusFilter>("all", pagination);
  const [search, setSearch] = usePageFilter("", pagination);
  const query = useQuotes(status, pagination.page, PAGE_SIZE, search || undefined);
  const rows = query.data?.data ?? [];
  useFollowTotal(pagination, query.data);

  return (
    <ListPage
      toolbar={
        <>
          <SearchField value={search} placeholder="Search quotes…" onValueChange={setSearch} />
          <FilterTabs value={status} filters={QUOTE_STATUS_FILTERS} onValueChange={setStatus} />
          <Button size="sm" className="ml-auto h-7 text-xs" onClick={() => navigate("/quotes/new")}>
            <PlusIcon className="size-3.5" />
            New Quote
          </Button>
        </>
      }
      columns={COLUMNS}
      isLoading={query.isLoading}
      emptyText="No quotes found"
      pagination={pagination}
    >
      {rows.map((q) => (
        <ListRow key={q.id} data-quote-id={q.id} onOpen={() => navigate(`/quotes/${q.id}`)}>
          <TextCell text={q.number} className="max-w-48 font-mono font-semibold" />
          <TextCell text={q.display_name} />
          <td className="whitespace-nowrap py-2 text-muted-foreground">{q.issue_date}</td>
          <td className="whitespace-nowrap py-2 text-muted-foreground">{q.expiry_date}</td>
          <td className="whitespace-nowrap py-2">
            <Badge variant={quoteStatusBadge(q.status)} className="capitalize">
              {q.status}
            </Badge>
          </td>
          <td data-col="total" className="whitespace-nowrap py-2 text-right tabular-nums"><Money amount={q.total} currency={q.currency} /></td>
        </ListRow>
      ))}
    </ListPage>
  );
}
