// Purchase orders and expenses: their list reads, hooks and status tables. The pages
// are imported by the route table from their own modules.
export * from "./types";
export * from "./status";
export * from "./repository";
export * from "./hooks";
