// The dashboard: its reads and hooks (its cache keys are in web/data). The route table imports the page from
// its own module.
export * from "./types";
export * from "./repository";
export * from "./hooks";
