// Invoices: the repository, its hooks, statuses and the CSV export. The pages are imported
// by the route table from their own modules, so importing from here stays light.
export * from "./types";
export * from "./status";
export * from "./repository";
export * from "./hooks";
export * from "./csv";
export { InvoiceStatusBadge } from "./invoice-status-badge";
