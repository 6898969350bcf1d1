import { Badge } from "@/ui";
import { invoiceStatusBadge, invoiceStatusLabel } from "./status";

/** An invoice's status as a badge of the one variant table, capitalised by the stylesheet. */
export function InvoiceStatusBadge({ status, label = invoiceStatusLabel }: { status: string; label?: (status: string) => string }) {
  return (
    <Badge data-status={status} variant={invoiceStatusBadge(status)} className="capitalize">
      {label(status)}
    </Badge>
  );
}
