// The dashboard: its reads, hooks and cache keys. The page is imported by the route
// table from its own module.
export * from "./types";
export * from "./keys";
export * from "./repository";
export * from "./hooks";
