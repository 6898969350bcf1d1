// Quotes: the repository, its hooks and the page constants; pages import the pages directly.
export * from "./types";
export * from "./repository";
export * from "./hooks";
export * from "./constants";
