// Quotes: the repository, its hooks and statuses. The pages are imported by the route table
// from their own modules, so importing from here stays light.
export * from "./types";
export * from "./repository";
export * from "./hooks";
export * from "./status";
