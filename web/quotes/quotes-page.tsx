import { useNavigate } from "react-router";
import { Badge, ListPage, ListRow, Money, NUMBER_CELL_CLASSES, TextCell, useListPage, type ListColumn } from "@/ui";
import { QUOTE_STATUS_FILTERS, quoteStatusBadge } from "./status";
import { useQuotes } from "./hooks";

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
  const list = useListPage(useQuotes, "all");

  return (
    <ListPage
      list={list}
      searchPlaceholder="Search quotes…"
      filterTabs={{ filters: QUOTE_STATUS_FILTERS }}
      newRecord={{ label: "New Quote", onClick: () => navigate("/quotes/new") }}
      columns={COLUMNS}
      emptyText="No quotes found"
    >
      {list.rows.map((q) => (
        <ListRow key={q.id} data-quote-id={q.id} onOpen={() => navigate(`/quotes/${q.id}`)}>
          <TextCell text={q.number} className={NUMBER_CELL_CLASSES} />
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
