import { useNavigate } from "react-router";
import { PlusIcon } from "lucide-react";
import { formatMoney } from "@/data";
import { Badge, Button, FilterTabs, ListPage, SearchField, useFollowTotal, usePageFilter, usePagination, type ListColumn } from "@/ui";
import { usePurchaseOrders } from "./hooks";
import { PO_STATUS_BADGE, PO_STATUS_FILTERS, statusBadge, type PurchaseOrderStatusFilter } from "./status";

const PAGE_SIZE = 25;
const COLUMNS: ListColumn[] = [
  { label: "Number" },
  { label: "Vendor" },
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
        <tr
          key={order.id}
          data-purchase-order-id={order.id}
          className="cursor-pointer border-b even:bg-muted/30 hover:bg-accent/50"
          onClick={() => navigate(`/purchase-orders/${order.id}`)}
        >
          <td className="px-4 py-2 font-mono font-semibold">{order.number}</td>
          <td className="px-4 py-2 font-medium">{order.vendor_name ?? ""}</td>
          <td className="px-4 py-2 text-muted-foreground">{order.issue_date}</td>
          <td className="px-4 py-2 text-muted-foreground">{order.expected_delivery_date ?? "—"}</td>
          <td className="px-4 py-2">
            <Badge variant={statusBadge(PO_STATUS_BADGE, order.status)} className="capitalize">
              {order.status}
            </Badge>
          </td>
          <td data-col="total" className="px-4 py-2 text-right font-medium tabular-nums">
            {formatMoney(order.total, order.currency)}
          </td>
        </tr>
      ))}
    </ListPage>
  );
}
