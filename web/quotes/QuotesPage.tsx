import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { PlusIcon, SearchIcon } from "lucide-react";
import { formatMoney } from "@/data";
import { Badge, Button, Input, Pagination, Tabs, TabsList, TabsTrigger, cn, usePagination } from "@/ui";
import { QUOTE_STATUS_FILTERS, quoteStatusBadge, type QuoteStatusFilter } from "./constants";
import { useQuotes } from "./hooks";

const PAGE_SIZE = 25;
const COLUMNS = ["Number", "Customer", "Issued", "Expires", "Status", "Total"];

export function QuotesPage() {
  const navigate = useNavigate();
  const [status, setStatus] = useState<QuoteStatusFilter>("all");
  const [search, setSearch] = useState("");
  const pagination = usePagination(1, PAGE_SIZE);
  const { page, setPage, setTotal, total, totalPages } = pagination;

  const query = useQuotes(status, page, PAGE_SIZE, search || undefined);
  const rows = query.data?.data ?? [];
  const loadedTotal = query.data?.total;

  useEffect(() => {
    if (loadedTotal !== undefined && loadedTotal !== total) setTotal(loadedTotal);
  }, [loadedTotal, total, setTotal]);

  return (
    <div className="flex h-full min-h-0 flex-col">
      <div className="flex flex-wrap items-center gap-2 border-b px-4 py-2">
        <div className="relative w-full max-w-xs">
          <SearchIcon className="pointer-events-none absolute top-1/2 left-2.5 size-3.5 -translate-y-1/2 text-muted-foreground" />
          <Input
            type="text"
            className="h-8 pl-8 text-sm"
            placeholder="Search quotes…"
            value={search}
            onChange={(e) => {
              setSearch(e.target.value);
              setPage(1);
            }}
          />
        </div>
        <Tabs
          value={status}
          onValueChange={(value) => {
            setStatus(value as QuoteStatusFilter);
            setPage(1);
          }}
        >
          <TabsList className="h-8">
            {QUOTE_STATUS_FILTERS.map((s) => (
              <TabsTrigger key={s} value={s} className="px-2.5 text-xs capitalize">
                {s}
              </TabsTrigger>
            ))}
          </TabsList>
        </Tabs>
        <Button size="sm" className="ml-auto h-7 text-xs" onClick={() => navigate("/quotes/new")}>
          <PlusIcon className="size-3.5" />
          New Quote
        </Button>
      </div>

      <div className="min-h-0 flex-1 overflow-auto">
        <table className="w-full border-collapse text-sm">
          <thead className="sticky top-0 z-10 bg-muted">
            <tr className="text-left text-[10px] font-semibold uppercase tracking-wider text-muted-foreground">
              {COLUMNS.map((c) => (
                <th key={c} className={cn("px-4 py-2 font-semibold", c === "Total" && "text-right")}>
                  {c}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {query.isLoading ? (
              <tr>
                <td colSpan={COLUMNS.length} className="px-4 py-6 text-center text-muted-foreground">
                  Loading…
                </td>
              </tr>
            ) : rows.length === 0 ? (
              <tr>
                <td colSpan={COLUMNS.length} className="px-4 py-6 text-center text-muted-foreground">
                  No quotes found
                </td>
              </tr>
            ) : (
              rows.map((q, index) => (
                <tr
                  key={q.id}
                  data-quote-id={q.id}
                  className={cn("cursor-pointer border-b hover:bg-accent/50", index % 2 === 1 && "bg-muted/20")}
                  onClick={() => navigate(`/quotes/${q.id}`)}
                >
                  <td className="px-4 py-2 font-mono font-semibold">{q.number}</td>
                  <td className="px-4 py-2">{q.display_name}</td>
                  <td className="px-4 py-2 text-muted-foreground">{q.issue_date}</td>
                  <td className="px-4 py-2 text-muted-foreground">{q.expiry_date}</td>
                  <td className="px-4 py-2">
                    <Badge variant={quoteStatusBadge(q.status)} className="capitalize">
                      {q.status}
                    </Badge>
                  </td>
                  <td data-col="total" className="px-4 py-2 text-right tabular-nums">{formatMoney(q.total, q.currency)}</td>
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
