import { useNavigate } from "react-router";
import { Badge, ListPage, ListRow, Money, NUMBER_CELL_CLASSES, TextCell, statusBadge, useListPage, type ListColumn } from "@/ui";
import { usePurchaseOrders } from "./hooks";
import { PO_STATUS_BADGE, PO_STATUS_FILTERS } from "./status";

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
  const list = useListPage(usePurchaseOrders, "all");

  return (
    <ListPage
      list={list}
      searchPlaceholder="Search purchase orders…"
      filterTabs={{ filters: PO_STATUS_FILTERS }}
      newRecord={{ label: "New PO" }}
      columns={COLUMNS}
      emptyText="No purchase orders found"
    >
      {list.rows.map((order) => (
        <ListRow key={order.id} data-purchase-order-id={order.id} onOpen={() => navigate(`/purchase-orders/${order.id}`)}>
          <TextCell text={order.number} className={NUMBER_CELL_CLASSES} />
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
