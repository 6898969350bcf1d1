import { useNavigate } from "react-router";
import { PlusIcon } from "lucide-react";
import { Badge, Button, FilterTabs, ListPage, ListRow, Money, SearchField, TextCell, statusBadge, useFollowTotal, usePageFilter, usePagination, type ListColumn } from "@/ui";
import { usePurchaseOrders } from "./hooks";
import { PO_STATUS_BADGE, PO_STATUS_FILTERS, type PurchaseOrderStatusFilter } from "./status";

const PAGE_SIZE = 25;
const COLUMNS: ListColumn[] = [
  { label: "Number" },
  // The vendor takes the width the other columns leave.
  { label: "Vendor", className: "w-full" },
  { label: "Issued" },
  { label: "Expected" },
  { label: "Status" },
  { label: "Total", align: "right" },
];

export function PurchaseOrdersPage() {
  const navigate = useNavigate();
  const pagination = usePagination();
  const [status, setStatus] = usePageFilter<PurchaseOrderStatusFilter>("all", pagination);
  const [search, setSearch] = usePageFilter("", pagination);
  const { data, isLoading } = usePurchaseOrders(status, pagination.page, PAGE_SIZE, search || undefined);
  useFollowTotal(pagination, data);
  const rows = data?.data ?? [];

  return (
    <ListPage
      toolbar={
        <>
          <SearchField value={search} placeholder="Search purchase orders…" onValueChange={setSearch} />
          <FilterTabs value={status} filters={PO_STATUS_FILTERS} onValueChange={setStatus} />
          <Button size="sm" className="ml-auto h-7 text-xs" disabled>
            <PlusIcon className="size-3.5" />
            New PO
          </Button>
        </>
      }
      columns={COLUMNS}
      isLoading={isLoading}
      emptyText="No purchase orders found"
      pagination={pagination}
    >
      {rows.map((order) => (
        <ListRow key={order.id} data-purchase-order-id={order.id} onOpen={() => navigate(`/purchase-orders/${order.id}`)}>
          <TextCell text={order.number} className="max-w-48 font-mono font-semibold" />
          <TextCell text={order.vendor_name} className="font-medium" />
          <td className="whitespace-nowrap py-2 text-muted-foreground">{order.issue_date}</td>
          <td className="whitespace-nowrap py-2 text-muted-foreground">{order.expected_delivery_date ?? "—"}</td>
          <td className="whitespace-nowrap py-2">
            <Badge variant={statusBadge(PO_STATUS_BADGE, order.status)} className="capitalize">
              {order.status}
            </Badge>
          </td>
          <td data-col="total" className="whitespace-nowrap py-2 text-right font-medium tabular-nums">
            <Money amount={order.total} currency={order.currency} />
          </td>
        </ListRow>
      ))}
    </ListPage>
  );
}
