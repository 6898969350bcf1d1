import { useNavigate } from "react-router";
import { useBusinessCurrency } from "@/data";
import { Badge, ListPage, ListRow, Money, TextCell, statusBadge, useListPage, type ListColumn } from "@/ui";
import { useExpenses } from "./hooks";
import { EXPENSE_STATUS_BADGE, EXPENSE_STATUS_FILTERS } from "./status";

const COLUMNS: ListColumn[] = [
  { label: "Date" },
  { label: "Vendor", className: "w-[34%]" },
  { label: "Category", className: "w-[22%]" },
  { label: "Reference", className: "w-[44%]" },
  { label: "Status" },
  { label: "Amount", align: "right" },
  { label: "VAT", align: "right" },
];

export function ExpensesPage() {
  const navigate = useNavigate();
  const list = useListPage(useExpenses, "all");
  // Expenses carry no currency of their own: they are in the business's.
  const currency = useBusinessCurrency();

  return (
    <ListPage
      list={list}
      searchPlaceholder="Search expenses…"
      filterTabs={{ filters: EXPENSE_STATUS_FILTERS }}
      newRecord={{ label: "New Expense" }}
      columns={COLUMNS}
      emptyText="No expenses found"
    >
      {list.rows.map((expense) => (
        <ListRow key={expense.id} data-expense-id={expense.id} onOpen={() => navigate(`/expenses/${expense.id}`)}>
          <td className="whitespace-nowrap py-2 text-muted-foreground">{expense.date}</td>
          <TextCell text={expense.vendor_name ?? "—"} className="font-medium" />
          <TextCell text={expense.category_name ?? "—"} className="text-muted-foreground">
            {expense.category_name ? (
              <span className="flex min-w-0 items-center gap-1.5">
                {expense.category_color ? (
                  <span data-category-dot className="size-2 shrink-0 rounded-full" style={{ backgroundColor: expense.category_color }} />
                ) : null}
                <span className="min-w-0 truncate">{expense.category_name}</span>
              </span>
            ) : (
              "—"
            )}
          </TextCell>
          <TextCell text={expense.reference} className="text-muted-foreground" />
          <td className="whitespace-nowrap py-2">
            <Badge variant={statusBadge(EXPENSE_STATUS_BADGE, expense.status)} className="capitalize">
              {expense.status}
            </Badge>
          </td>
          <td data-col="amount" className="whitespace-nowrap py-2 text-right font-medium tabular-nums">
            <Money amount={expense.amount} currency={currency} />
          </td>
          <td data-col="vat" className="whitespace-nowrap py-2 text-right text-muted-foreground tabular-nums">
            <Money amount={expense.tax_amount} currency={currency} />
          </td>
        </ListRow>
      ))}
    </ListPage>
  );
}
