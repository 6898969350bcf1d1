// The dashboard: its reads, hooks and cache keys. The route table imports the page from
// its own module.
export * from "./types";
export { dashboardKeys } from "./keys";
export * from "./repository";
export * from "./hooks";
