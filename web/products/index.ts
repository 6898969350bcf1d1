// Products and categories: the repository, its hooks and the pricing rules. The route table
// imports the pages from their own modules.
export * from "./types";
export * from "./repository";
export * from "./hooks";
export * from "./pricing";
