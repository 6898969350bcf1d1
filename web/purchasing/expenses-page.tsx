import { useNavigate } from "react-router";
import { PlusIcon } from "lucide-react";
import { formatMoney, useBusinessProfile } from "@/data";
import { Badge, Button, FilterTabs, ListPage, SearchField, useFollowTotal, usePageFilter, usePagination, type ListColumn } from "@/ui";
import { useExpenses } from "./hooks";
import { EXPENSE_STATUS_BADGE, EXPENSE_STATUS_FILTERS, statusBadge, type ExpenseStatusFilter } from "./status";

const PAGE_SIZE = 25;
const COLUMNS: ListColumn[] = [
  { label: "Date" },
  { label: "Vendor" },
  { label: "Category" },
  { label: "Reference" },
  { label: "Status" },
  { label: "Amount", align: "right" },
  { label: "VAT", align: "right" },
];

export function ExpensesPage() {
  const navigate = useNavigate();
  const pagination = usePagination();
  const [status, setStatus] = usePageFilter<ExpenseStatusFilter>("all", pagination);
  const [search, setSearch] = usePageFilter("", pagination);
  const { data, isLoading } = useExpenses(status, pagination.page, PAGE_SIZE, search || undefined);
  useFollowTotal(pagination, data);
  // Expenses carry no currency of their own: they are in the business's.
  const currency = useBusinessProfile().data?.default_currency || "ZAR";
  const rows = data?.data ?? [];

  return (
    <ListPage
      toolbar={
        <>
          <SearchField value={search} placeholder="Search expenses…" onValueChange={setSearch} />
          <FilterTabs value={status} filters={EXPENSE_STATUS_FILTERS} onValueChange={setStatus} />
          <Button size="sm" className="ml-auto h-7 text-xs" disabled>
            <PlusIcon className="size-3.5" />
            New Expense
          </Button>
        </>
      }
      columns={COLUMNS}
      isLoading={isLoading}
      emptyText="No expenses found"
      pagination={pagination}
    >
      {rows.map((expense) => (
        <tr
          key={expense.id}
          data-expense-id={expense.id}
          className="cursor-pointer border-b even:bg-muted/30 hover:bg-accent/50"
          onClick={() => navigate(`/expenses/${expense.id}`)}
        >
          <td className="px-4 py-2 text-muted-foreground">{expense.date}</td>
          <td className="px-4 py-2 font-medium">{expense.vendor_name ?? "—"}</td>
          <td className="px-4 py-2 text-muted-foreground">
            {expense.category_name ? (
              <span className="inline-flex items-center gap-1.5">
                {expense.category_color ? (
                  <span data-category-dot className="size-2 shrink-0 rounded-full" style={{ backgroundColor: expense.category_color }} />
                ) : null}
                {expense.category_name}
              </span>
            ) : (
              "—"
            )}
          </td>
          <td className="px-4 py-2 text-muted-foreground">{expense.reference}</td>
          <td className="px-4 py-2">
            <Badge variant={statusBadge(EXPENSE_STATUS_BADGE, expense.status)} className="capitalize">
              {expense.status}
            </Badge>
          </td>
          <td data-col="amount" className="px-4 py-2 text-right font-medium tabular-nums">
            {formatMoney(expense.amount, currency)}
          </td>
          <td data-col="vat" className="px-4 py-2 text-right text-muted-foreground tabular-nums">
            {formatMoney(expense.tax_amount, currency)}
          </td>
        </tr>
      ))}
    </ListPage>
  );
}
